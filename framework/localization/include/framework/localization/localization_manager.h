// The framework's text and voice lookup in the current language, over the language storage
// and the current text table.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "framework/core/language.h"
#include "framework/core/safe_event.h"
#include "framework/localization/localization_storage.h"
#include "framework/localization/localization_text.h"

namespace Tesk {

class LocalizationManager {
 public:
  using Language = Languages::Language;
  using LocalizationText = Localization::LocalizationText;

  static constexpr std::string_view earlyTryMessage =
      "Resources are still being analyzed. Everything should be ready during the transition "
      "from the initialization scene.";

  // Takes the storage and makes `target` ready, or the detected language for None.
  static void Initialize(std::unique_ptr<Localization::LocalizationStorage> storage_handler,
                         Language target);
  static void SetLanguage(Language lang);
  static Language GetLanguage();
  static Language loaded_text_lang();
  static SafeEvent<void(Language)>& OnLanguageLoaded();

  // Starts loading the text file of `lang`; false when no load that reports was started.
  static bool InitLanguageText(Language lang);
  // The text of `key`; `defValue` before any table has arrived.
  static std::string GetString(std::string_view key, std::string_view defValue);
  static std::string GetString(std::string_view key) {
    return GetString(key, LocalizationText::empty);
  }
  static std::string_view FileExtension(TextFormat format);

  static void AddSound(const eng::AudioClipPtr& clip, bool multilanguage);
  // The clip of the current language, else of no language; null when neither has it.
  static eng::AudioClipPtr GetSound(std::string_view name);

  // Where a text load reports; a result for a language no longer asked for is dropped.
  static void ResultLoadTextHandler(std::optional<LocalizationText> result, bool successfully,
                                    Language lang);

  static Localization::LocalizationStorage* storage();
  static const std::optional<LocalizationText>& localization_text();

  // Raises OnLanguageLoaded for `lang` once its texts have arrived, or at once when none
  // are loading: a text shown on the event then reads the new language, not the old one.
  static void AnnounceWhenTextsArrive(Language lang);
  // Adds `clip` to `list`, logging a missing clip or a name already there.
  static void AddSoundTo(const eng::AudioClipPtr& clip, Localization::SoundMap& list);
};

}  // namespace Tesk
