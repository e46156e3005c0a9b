/*
 * Links a toggle button to the total sound, the vibration or one sound group, where on means
 * silenced. OnEnable shows the present state and OnValueChanged carries the user's change back;
 * `active` keeps the first from setting off the second.
 */
#include "framework/audio/audio_toggle.h"

#include "engine/core/game_object.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/audio/vibration.h"

namespace Tesk::Audio {

namespace {

// The group a group switch controls, or -1.
int GroupOf(AudioToggle::Toggles type) {
  switch (type) {
    case AudioToggle::Toggles::FX:
      return AudioGroupSettings::FX;
    case AudioToggle::Toggles::Music:
      return AudioGroupSettings::MUSIC;
    case AudioToggle::Toggles::Voice:
      return AudioGroupSettings::VOICE;
    default:
      return -1;
  }
}

}  // namespace

void AudioToggle::Awake() {
  // Hides the button for the retired type and where the platform does not allow vibration,
  // skipping the base setup.
  if (ToggleType == Toggles::MusicDeprecated ||
      (ToggleType == Toggles::Vibro && !Vibration::IsAllowPlatform())) {
    gameObject()->SetActive(false);
    return;
  }
  ToggleButton::Awake();
}

void AudioToggle::OnEnable() {
  // While this is false, a change reported during SetToggle is not written back as a setting.
  active = false;
  bool on = false;
  if (ToggleType == Toggles::Sounds)
    on = AudioControllerBase::GetVolume() == 0;
  else if (ToggleType == Toggles::Vibro)
    on = !Vibration::IsEnabled();
  else if (int group = GroupOf(ToggleType); group >= 0)
    on = AudioControllerBase::GetGroup(group).IsMuted();
  SetToggle(on);
  active = true;
}

void AudioToggle::OnValueChanged(bool on) {
  if (!active) return;
  if (ToggleType == Toggles::Sounds)
    AudioControllerBase::Mute(on, true);
  else if (ToggleType == Toggles::Vibro)
    Vibration::SetEnabled(!on, true);
  else if (int group = GroupOf(ToggleType); group >= 0)
    AudioControllerBase::GetGroup(group).Mute(on);
}

}  // namespace Tesk::Audio
