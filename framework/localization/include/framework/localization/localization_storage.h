// Keeps the current language ready: its voice clips and the clips of no language, and the
// language last made ready. LocalizationResources reads them from the built-in assets.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "framework/core/language.h"
#include "framework/core/safe_event.h"

namespace Tesk::Localization {

using Languages::Language;
using SoundMap = std::unordered_map<std::string, eng::AudioClipPtr>;  // by lower-cased name

class LocalizationStorage {
 public:
  virtual ~LocalizationStorage() = default;

  // Raised each time a language has been made ready and its texts have arrived (or failed).
  static SafeEvent<void(Language)>& OnLanguageLoaded();

  // Detects the language and makes it ready.
  virtual void InitLanguage() = 0;
  virtual void InitLanguage(Language required_lang) = 0;
  // The language made ready last, or the detected one while none is.
  virtual Language GetLoadedLang() const;
  virtual bool IsLanguageReady() const { return loaded_lang != Language::None; }
  virtual bool TryGetSoundLang(std::string_view name, eng::AudioClipPtr& clip) const;
  // An empty collection answers every name, with no clip.
  virtual bool TryGetSoundNonLang(std::string_view name, eng::AudioClipPtr& clip) const;

  // Records `lang`, starts its texts, stores it when `save`, and announces it.
  void SetReadyLanguage(Language lang, bool save);
  // Adds under the clip's lower-cased name; throws when the name is already there.
  static void AddSound(const eng::AudioClipPtr& clip, SoundMap& list);

  SoundMap language_sounds;
  SoundMap nonlanguage_sounds;

 protected:
  Language loaded_lang = Language::None;
};

class LocalizationResources final : public LocalizationStorage {
 public:
  // The resource folders "Sounds/MultiLanguage/" and "Sounds/NonLanguage/", as the assets
  // spell them.
  static constexpr std::string_view multilanguage_path = "sounds/MultiLanguage/";
  static constexpr std::string_view nonlanguage_path = "sounds/NonLanguage/";

  // Loads the clips of no language at once.
  LocalizationResources();
  void InitLanguage() override;
  // Loads the language's clips, and English's for the names it has no clip of.
  void InitLanguage(Language required_lang) override;
};

std::string LowerText(std::string_view text);

}  // namespace Tesk::Localization
