#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_output.h"
#include "audio_system.h"

namespace eng {

void AudioListener::set_volume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.f, 1.f);
  AudioOutput::internal::SetListenerGain(volume_);
}

void AudioListener::set_pause(bool pause) {
  if (pause_ == pause) return;
  pause_ = pause;
  AudioSystem::Arrange();
}

}  // namespace eng
