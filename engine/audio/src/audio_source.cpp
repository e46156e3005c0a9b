/*
 * Turns calls on one source into changes of its playback state and of the voice it may hold. While
 * voice_ is set the output keeps the time; otherwise position_ does, in frames. Setters push their
 * value to a held voice at once, and those that change whether the source advances call Arrange.
 * Starting and resuming go through AudioSystem's Join, stopping and pausing through Leave.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_output.h"
#include "audio_system.h"
#include "engine/core/log.h"

namespace eng {
namespace {
constexpr float kMaxPitch = 3;
}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::set_clip(AudioClipPtr clip) {
  if (clip == clip_) return;
  // Comes before the swap: leaving the mix reads the old clip's length and frees the voice from
  // its buffer.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (voice_) AudioOutput::internal::SetVoiceGain(voice_, Gain());
}

void AudioSource::set_pitch(float pitch) {
  if (std::isnan(pitch)) return;
  bool was_advancing = Advancing();
  pitch_ = std::clamp(pitch, -kMaxPitch, kMaxPitch);
  // The sign is dropped, so -2 plays at double speed like 2. Zero is not sent; the source stops
  // advancing and Arrange takes its voice.
  if (voice_ && pitch_ != 0) AudioOutput::internal::SetVoicePitch(voice_, std::abs(pitch_));
  if (Advancing() != was_advancing) AudioSystem::Arrange();
}

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  if (voice_) AudioOutput::internal::SetVoiceLoop(voice_, loop);
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  if (voice_) AudioOutput::internal::SetVoiceGain(voice_, Gain());
}

void AudioSource::set_ignoreListenerPause(bool ignore) {
  bool was_advancing = Advancing();
  ignore_listener_pause_ = ignore;
  if (Advancing() != was_advancing) AudioSystem::Arrange();
}

void AudioSource::set_outputBus(AudioBus* bus) {
  bus_ = bus;
  if (voice_) AudioOutput::internal::SetVoiceGain(voice_, Gain());
}

float AudioSource::Gain() const {
  // A muted sound keeps advancing, but ranks last when voices are short.
  if (mute_) return 0;
  return volume_ * (bus_ ? bus_->volume() : 1.f);
}

bool AudioSource::Advancing() const {
  return playing_ && !paused_ && clip_ && !clip_->empty() && pitch_ != 0 &&
         (ignore_listener_pause_ || !AudioListener::pause());
}

double AudioSource::Position() const {
  return voice_ ? AudioOutput::internal::VoicePosition(voice_) : position_;
}

void AudioSource::SetPosition(double frames) {
  if (!clip_ || clip_->empty() || !std::isfinite(frames)) return;
  // Whole frames up to the last one: in a clip of 1000, 12.7 becomes 12 and 1500 becomes 999.
  position_ = std::clamp(std::floor(frames), 0.0, double(clip_->samples() - 1));
  if (voice_) AudioOutput::internal::SetVoicePosition(voice_, position_);
}

float AudioSource::time() const {
  if (!clip_ || clip_->empty()) return 0;
  return float(Position() / clip_->frequency());
}

void AudioSource::set_time(float seconds) {
  if (clip_) SetPosition(double(seconds) * clip_->frequency());
}

int AudioSource::timeSamples() const { return int(Position()); }
void AudioSource::set_timeSamples(int frames) { SetPosition(frames); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::Warning("audio: cannot play a disabled source on " +
                 (gameObject() ? gameObject()->name() : std::string("nothing")));
    return;
  }
  if (!clip_ || clip_->empty()) {
    Stop();
    return;
  }
  // Otherwise position_ is kept, so a time set on a stopped source is where it starts.
  if (isPlaying()) position_ = 0;
  playing_ = true;
  paused_ = false;
  AudioSystem::Join(*this);
}

void AudioSource::Stop() {
  AudioSystem::Leave(*this);
  playing_ = paused_ = false;
  // Reset after Leave, which writes the voice's position here.
  position_ = 0;
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // Stores the voice's position in position_, from where UnPause goes on.
  AudioSystem::Leave(*this);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  AudioSystem::Join(*this);
}

}  // namespace eng
