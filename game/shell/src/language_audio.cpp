/*
 * Loads sound clips by name, from a language folder or a shared one, and keeps them in two maps
 * for lookup. A clip missing in the current language is replaced by the English one at load time.
 * Lookups never load, so LoadSoundByName has to come first, and again after a language change to
 * get the new voices.
 */
#include "game/shell/language_audio.h"

#include <filesystem>

#include "engine/audio/audio_clips.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "framework/localization/languages.h"

namespace {

// The language whose voice stands in for a clip another language lacks.
const std::string kFallback = "English";

// The sound file of a resource path, whatever its extension.
eng::AudioClipPtr LoadResource(const std::string& path) {
  std::error_code error;
  // The order decides between files of one name: an .ogg wins over a .wav. The error code keeps
  // the file test from throwing.
  for (const char* extension : {".ogg", ".wav", ".flac", ".aif", ".aiff"}) {
    std::string file = eng::Paths::assetsPath() + "/" + path + extension;
    if (std::filesystem::is_regular_file(file, error)) return eng::AudioClips::Load(file);
  }
  return nullptr;
}

}  // namespace

void LanguageAudio::Init() {
  nonlanguage_sounds.clear();
  language_sounds.clear();
  multilanguage_sounds.clear();
}

std::string LanguageAudio::GetPath(std::string_view root, std::string_view name,
                                   std::string_view folder) {
  // The root must bring its own trailing slash, since only the folder is given one: folder "a" and
  // name "b" append "a/b".
  std::string path(root);
  if (!folder.empty()) path += std::string(folder) + "/";
  return path + std::string(name);
}

void LanguageAudio::LoadSoundByName(const std::string& name, bool multilanguage,
                                    const std::string& folder) {
  std::string language = Languages::GetLanguageName();
  std::string root = multilanguage ? std::string(multilanguage_path) + language + "/"
                                   : std::string(nonlanguage_path);
  std::string path = GetPath(root, name, folder);
  eng::AudioClipPtr clip = LoadResource(path);
  if (!clip && multilanguage && language != kFallback)
    clip = LoadResource(GetPath(std::string(multilanguage_path) + kFallback + "/", name, folder));
  (multilanguage ? language_sounds : nonlanguage_sounds)[name] = clip;
  if (!clip && debug)
    eng::log::Info(path + "\t\t" + (multilanguage ? language : std::string("False")));
}

eng::AudioClipPtr LanguageAudio::GetSoundByName(const std::string& name, bool) const {
  // A null clip left by a failed load does not count, so a shared sound of the same name can stand
  // in.
  if (auto it = language_sounds.find(name); it != language_sounds.end() && it->second)
    return it->second;
  if (auto it = nonlanguage_sounds.find(name); it != nonlanguage_sounds.end()) return it->second;
  return nullptr;
}
