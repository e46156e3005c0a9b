// Framework audio on the engine's virtual clock: tones made in memory, and the frame count
// for a span of seconds. Each test's engine run starts with a fresh audio controller.
#pragma once

#include <cmath>

#include "audio_stream.h"
#include "engine/audio/audio_fixture.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/audio/sound_table.h"
#include "framework/audio/vibration.h"
#include "framework/services/ads_interop.h"

namespace test {

class FrameworkAudioTest : public AudioTest {
 protected:
  // Frames of 0.02 s covering `seconds`.
  static int FramesFor(float seconds) { return int(std::ceil(seconds / 0.02f - 1e-3f)); }

  static Tesk::Audio::AudioStreamContainer& Group(int index) {
    return Tesk::Audio::AudioControllerBase::GetGroup(index);
  }
  static Tesk::Audio::AudioHandler Request(std::vector<eng::AudioClipPtr> clips) {
    return Tesk::Audio::AudioControllerBase::Play(std::move(clips));
  }
};

}  // namespace test
