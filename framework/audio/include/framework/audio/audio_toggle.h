// A ready-made settings switch for the sound, vibration or one audio group. On always
// means the setting is off: muted, or vibration disabled.
#pragma once

#include <cstdint>

#include "framework/audio/toggle_button.h"

namespace Tesk::Audio {

class AudioToggle final : public ToggleButton {
 public:
  enum class Toggles : int32_t {
    MusicDeprecated = 0,
    Sounds = 1,
    Vibro = 2,
    FX = 3,
    Music = 4,
    Voice = 5
  };

  Toggles ToggleType = Toggles::Sounds;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnValueChanged(bool on) override;

 private:
  bool active = false;  // user changes are applied; off while the switch shows the setting
};

}  // namespace Tesk::Audio
