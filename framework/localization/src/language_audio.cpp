/*
 * Answers sound lookups by name from the localization manager; the bool argument changes nothing.
 */
#include "framework/localization/language_audio.h"

#include "framework/localization/localization_manager.h"

namespace Tesk::Audio {

eng::AudioClipPtr LanguageAudio::GetSoundByName(std::string_view name, bool) {
  return LocalizationManager::GetSound(name);
}

}  // namespace Tesk::Audio
