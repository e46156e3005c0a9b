/*
 * Finds audio clips by name, ignoring case, in a table held in process-wide state. Get fills the
 * table on the first request and rebuilds it when the current language differs from the loaded
 * one, so a language switch costs nothing until a sound is next asked for. Clips handed to Add are
 * kept apart from the table as well, which lets them survive each rebuild.
 */
#include "framework/audio/sound_table.h"

#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "framework/core/tesk_settings.h"

namespace Tesk::Audio::SoundTable {

namespace {

// The resource folders "Sounds/NonLanguage/" and "Sounds/MultiLanguage/<language>/" live
// under the assets' "sounds" folder.
constexpr const char* kNonLanguageFolder = "sounds/NonLanguage";
constexpr const char* kMultiLanguageFolder = "sounds/MultiLanguage/";

struct State {
  LanguageQuery query = nullptr;
  bool loaded = false;
  Languages::Language language = Languages::Language::None;
  std::unordered_map<std::string, eng::AudioClipPtr> clips;  // by lower-case name
  std::vector<eng::AudioClipPtr> added;
};

State& S() { return eng::ProcessState::Get<State>(); }

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast matters: tolower is undefined for negative char values, which non-ASCII bytes can be.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

void Load(Languages::Language language) {
  State& s = S();
  s.clips.clear();
  s.loaded = true;
  s.language = language;
  for (auto& clip : eng::AudioClips::LoadFolder(kNonLanguageFolder))
    s.clips[Lower(clip->name())] = clip;
  // Most languages have no voice folder of their own: its absence is no error.
  std::string folder = kMultiLanguageFolder + std::string(EnumName(language));
  if (eng::Files::Exists(eng::Paths::assetsPath() + "/" + folder))
    for (auto& clip : eng::AudioClips::LoadFolder(folder)) s.clips[Lower(clip->name())] = clip;
  // Added clips go in last, so they replace folder clips of the same name, just as language clips
  // replaced the common ones above.
  for (auto& clip : s.added) s.clips[Lower(clip->name())] = clip;
}

}  // namespace

void SetLanguageQuery(LanguageQuery query) { S().query = query; }

Languages::Language CurrentLanguage() {
  return S().query ? S().query() : TeskSettings::settings().audio_standard_lang;
}

eng::AudioClipPtr Get(std::string_view name) {
  State& s = S();
  Languages::Language language = CurrentLanguage();
  if (!s.loaded || s.language != language) Load(language);
  auto it = s.clips.find(Lower(name));
  return it == s.clips.end() ? nullptr : it->second;
}

void Add(eng::AudioClipPtr clip) {
  if (!clip) return;
  S().added.push_back(clip);
  // Before the first load, storing it in the list is enough, because Load copies the list in.
  if (S().loaded) S().clips[Lower(clip->name())] = clip;
}

}  // namespace Tesk::Audio::SoundTable
