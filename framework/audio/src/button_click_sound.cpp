/*
 * Plays the configured click sound, even while the listener is paused, and adds a short vibration.
 */
#include "framework/audio/button_click_sound.h"

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/vibration.h"
#include "framework/core/tesk_settings.h"

namespace Tesk {

void ButtonClickSound::Play() {
  Audio::AudioControllerBase::Play(
      std::vector<std::string>{TeskSettings::settings().click_btn_sound})
      .IgnorePause(true)
      .Start();
  Vibration::Vibrate(20);
}

}  // namespace Tesk
