/*
 * Holds the volume and pause of the whole mix, sending the volume to the output as one listener
 * gain and having voices handed out again when the pause changes.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "audio_system.h"
#include "engine/audio/audio_output.h"
#include "engine/core/process_state.h"

namespace eng {
namespace {
struct State {
  float volume = 1;
  bool pause = false;
};

State& S() { return ProcessState::Get<State>(); }
}  // namespace

float AudioListener::volume() { return S().volume; }

void AudioListener::set_volume(float volume) {
  if (std::isnan(volume)) return;
  S().volume = std::clamp(volume, 0.f, 1.f);
  AudioOutput::internal::SetListenerGain(S().volume);
}

bool AudioListener::pause() { return S().pause; }

void AudioListener::set_pause(bool pause) {
  // Setting the same value again needs no new hand-out.
  if (S().pause == pause) return;
  S().pause = pause;
  AudioSystem::Arrange();
}

}  // namespace eng
