// The game's voice loader: clips loaded one by name, from the current language's folder or
// the shared one, and looked up by name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "game/shell/live_instance.h"

class LanguageAudio final : public eng::Component {
 public:
  // The resource folders "Sounds/MultiLanguage/" and "Sounds/NonLanguage/", as the assets
  // spell them.
  static constexpr std::string_view multilanguage_path = "sounds/MultiLanguage/";
  static constexpr std::string_view nonlanguage_path = "sounds/NonLanguage/";
  using Clips = std::unordered_map<std::string, eng::AudioClipPtr>;

  static LanguageAudio* Instance() { return LiveInstance<LanguageAudio>::Get(); }

  Clips nonlanguage_sounds;
  Clips language_sounds;
  std::unordered_map<std::string, Clips> multilanguage_sounds;  // made, never filled
  bool debug = true;

  void Init();
  // Loads `name` (under `folder` when not empty) into the language's or the shared clips; a
  // voice clip the language lacks is taken from English, and a missing clip is kept as an
  // empty entry.
  void LoadSoundByName(const std::string& name, bool multilanguage, const std::string& folder = "");
  // The language's clip, else the shared one; null when neither has it.
  eng::AudioClipPtr GetSoundByName(const std::string& name, bool multilanguage = true) const;
  void ReleaseLanguageSounds() { language_sounds.clear(); }
  static std::string GetPath(std::string_view root, std::string_view name, std::string_view folder);

 private:
  LiveInstance<LanguageAudio> live_{this};
};
