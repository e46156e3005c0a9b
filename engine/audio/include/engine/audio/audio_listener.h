// The ear of the scene: the master volume and the global pause of every sound. The
// component marks the scene's listener; the volume and pause are the same for all.
#pragma once

#include "engine/core/component.h"

namespace eng {

class AudioListener final : public Component {
 public:
  static float volume();
  static void set_volume(float volume);  // 0..1; out-of-range values are clamped, NaN ignored

  // Holds every source that does not ignore the listener pause: no sound, time stands.
  static bool pause();
  static void set_pause(bool pause);
};

}  // namespace eng
