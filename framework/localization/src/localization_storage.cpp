/*
 * Holds the sounds of the current language and the common ones, and carries out a language change.
 * LocalizationResources loads the common clips once, on construction, and the voice clips at each
 * change. SetReadyLanguage then records the language, saves it and lets the manager load the texts
 * and announce it. The event belongs to the process state and not to a storage object, so
 * listeners can subscribe before a storage exists. Sound names are compared in lower case.
 */
#include "framework/localization/localization_storage.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "engine/audio/audio_clips.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "framework/core/tesk_debug.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"

namespace Tesk::Localization {
namespace {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

// A language without voice has no folder, which is no error.
std::vector<eng::AudioClipPtr> LoadClips(const std::string& folder) {
  std::error_code error;
  // The overload with an error code answers false where the other could throw, for example on
  // denied access.
  if (!std::filesystem::is_directory(eng::Paths::assetsPath() + "/" + folder, error)) return {};
  return eng::AudioClips::LoadFolder(folder);
}

bool Find(const SoundMap& list, std::string_view name, eng::AudioClipPtr& clip) {
  auto it = list.find(LowerText(name));
  if (it == list.end()) return false;
  clip = it->second;
  return true;
}

}  // namespace

std::string LowerText(std::string_view text) {
  std::string out(text);
  // The cast is needed because tolower is undefined for negative values, which a signed char gives
  // for bytes above 127.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

SafeEvent<void(Language)>& LocalizationStorage::OnLanguageLoaded() {
  struct State {
    SafeEvent<void(Language)> language_loaded;
  };
  return eng::ProcessState::Get<State>().language_loaded;
}

Language LocalizationStorage::GetLoadedLang() const {
  return loaded_lang == Language::None ? Languages::DetectLanguage(false) : loaded_lang;
}

bool LocalizationStorage::TryGetSoundLang(std::string_view name, eng::AudioClipPtr& clip) const {
  return Find(language_sounds, name, clip);
}

bool LocalizationStorage::TryGetSoundNonLang(std::string_view name, eng::AudioClipPtr& clip) const {
  // With no common sounds at all, any name counts as found with a null clip, so GetSound returns
  // null without logging an error.
  if (nonlanguage_sounds.empty()) {
    clip = nullptr;
    return true;
  }
  return Find(nonlanguage_sounds, name, clip);
}

// The language is recorded before it is announced, so listeners that ask GetLanguage get the new
// one. None is neither saved nor announced.
void LocalizationStorage::SetReadyLanguage(Language lang, bool save) {
  loaded_lang = lang;
  if (lang == Language::None) return;
  if (save) Languages::SaveSetting(lang);
  LocalizationManager::AnnounceWhenTextsArrive(lang);
}

// The first clip of a name stays; a second one throws, which AddSoundTo turns into a log entry.
void LocalizationStorage::AddSound(const eng::AudioClipPtr& clip, SoundMap& list) {
  if (!list.emplace(LowerText(clip->name()), clip).second)
    throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                LowerText(clip->name()));
}

// Uses AddSoundTo with its own map, because AddSound needs a storage already handed to the
// manager.
LocalizationResources::LocalizationResources() {
  for (const eng::AudioClipPtr& clip : LoadClips(std::string(nonlanguage_path)))
    LocalizationManager::AddSoundTo(clip, nonlanguage_sounds);
}

void LocalizationResources::InitLanguage() { InitLanguage(Languages::DetectLanguage(true)); }

void LocalizationResources::InitLanguage(Language required_lang) {
  // Asking for the language in use loads and announces nothing.
  if (required_lang == loaded_lang) return;
  std::string name = EnumName(required_lang);
  if (!Languages::IsAvailable(required_lang)) {
    TeskDebugExtensions::Error(TeskDebug::Localization,
                               "Language are not available for project " + name);
    // Announces the language in use again, unsaved, so that listeners such as LangToggle return to
    // it after the refusal.
    SetReadyLanguage(loaded_lang, false);
    return;
  }
  // Filled in two passes, the required language first. The English pass uses a bare emplace, which
  // keeps existing names without an error: if French has "hello" and English has "hello" and
  // "bye", the result is the French "hello" and the English "bye".
  language_sounds.clear();
  auto clips = LoadClips(std::string(multilanguage_path) + name + "/");
  TeskDebugExtensions::Log(TeskDebug::Localization, "Initialization resources for " + name);
  for (const eng::AudioClipPtr& clip : clips)
    LocalizationManager::AddSoundTo(clip, language_sounds);
  // A voice line not recorded in this language is heard in English, not left silent.
  if (required_lang != Language::English)
    for (const eng::AudioClipPtr& clip :
         LoadClips(std::string(multilanguage_path) + EnumName(Language::English) + "/"))
      language_sounds.emplace(LowerText(clip->name()), clip);
  SetReadyLanguage(required_lang, true);
}

}  // namespace Tesk::Localization
