// The rate-me prompt in the current language: its line of the text resource and its voice clip.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "framework/localization/localization_manager.h"
#include "framework/platform_services/rate_me_module.h"

namespace Tesk::RateMePlugin {
namespace {

constexpr std::string_view kEnglish = "English";
constexpr std::string_view kTextName = "RateMeText";

// The enum's name is the key of both the text line and the clip file, so the resources must spell
// the language exactly as the enum does.
std::string CurrentLanguage() { return EnumName(LocalizationManager::GetLanguage()); }

// No separator is put between the folder name and the file name that callers append, so
// resourcesFolderName has to bring its own: "x/" gives ".../text/x/RateMeText.txt".
std::string ResourceFolder(std::string_view kind) {
  return eng::Paths::assetsPath() + "/" + std::string(kind) + "/" +
         std::string(RateMeModule::resourcesFolderName);
}

// Empty only when the file cannot be opened; a file without content gives an empty string and
// fails later, in the search for the language.
std::optional<std::string> ReadTextResource() {
  std::ifstream in(ResourceFolder("text") + std::string(kTextName) + ".txt", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rest of the first line that begins with `language` and one separator after it; none for
// a line that holds the name and nothing more.
std::optional<std::string> FindLine(std::string_view text, std::string_view language) {
  // Each pass cuts one line off the front of the text. The last line, which has no newline after
  // it, leaves the text empty and so ends the loop.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // The file is read in binary mode, so a Windows line ending leaves its carriage return here,
    // and it would end up in the prompt.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > language.size() + 1 && line.starts_with(language))
      return std::string(line.substr(language.size() + 1));
  }
  return std::nullopt;
}

eng::AudioClipPtr LoadVoice(const std::string& language) {
  std::error_code error;
  const std::string base = ResourceFolder("sounds") + "rateme_" + language;
  // The order is the preference when several formats exist. With the error code passed in, a
  // failing file check counts as no file instead of throwing.
  for (const char* extension : {".ogg", ".wav", ".flac"})
    if (std::filesystem::is_regular_file(base + extension, error))
      return eng::AudioClips::Load(base + extension);
  return nullptr;
}

}  // namespace

std::string RateMeModule::FindLocalisedText(std::string_view text, std::string_view language) {
  if (auto line = FindLine(text, language)) return *line;
  // English is the fallback; the test avoids searching for the same language twice before the
  // failure is logged.
  if (language != kEnglish)
    if (auto line = FindLine(text, kEnglish)) return *line;
  std::string line = "RateMeText have no text for ";
  line.append(language).append(" language.");
  eng::log::Error(line);
  return {};
}

std::string RateMeModule::GetLocalisedText() {
  std::optional<std::string> text = ReadTextResource();
  if (!text) {
    std::string line = "RateMeText not found in Resources/";
    line.append(resourcesFolderName).append(" directory.");
    eng::log::Error(line);
    return {};
  }
  return FindLocalisedText(*text, CurrentLanguage());
}

eng::AudioClipPtr RateMeModule::GetLocalisedAudio() {
  const std::string language = CurrentLanguage();
  // A missing clip is logged even when the English one then takes its place; the result is null
  // when neither exists.
  if (eng::AudioClipPtr clip = LoadVoice(language)) return clip;
  std::string line = "Sound rateme_";
  line.append(language).append(" not found in Resources/").append(resourcesFolderName);
  eng::log::Warning(line.append(" directory."));
  return language == kEnglish ? nullptr : LoadVoice(std::string(kEnglish));
}

}  // namespace Tesk::RateMePlugin
