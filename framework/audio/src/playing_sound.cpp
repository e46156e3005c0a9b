/*
 * Gives callers a handle to a playing stream that stays usable after the sound has ended.
 * FromStream subscribes the handle to the stream's OnStop, and Dispose then lets go of the stream;
 * from that point getters return defaults and setters do nothing. Callbacks added too late are
 * passed to NextFrameCall instead of being lost.
 */
#include "framework/audio/playing_sound.h"

#include "framework/audio/audio_controller_base.h"
#include "audio_sequence_stream.h"
#include "audio_stream.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/tesk_debug.h"

namespace Tesk::Audio {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

const PlayingSoundPtr& PlayingSound::Empty() {
  static const PlayingSoundPtr empty = std::make_shared<PlayingSound>();
  return empty;
}

// Makes a new handle per call, or returns the shared empty one if the stream is not playing.
PlayingSoundPtr PlayingSound::FromStream(const std::shared_ptr<AudioStream>& stream) {
  if (!stream || !*stream || !stream->isPlaying()) return Empty();
  auto sound = std::make_shared<PlayingSound>();
  sound->stream = stream;
  sound->allowWarnings = true;
  PlayingSound* raw = sound.get();
  // The stream stores this action, so it captures a raw pointer: a shared one would keep handle
  // and stream alive through each other. The destructor unsubscribes, so the pointer does not
  // outlive the handle.
  sound->dispose_ = Action([raw] { raw->Dispose(); });
  stream->OnStop += sound->dispose_;
  return sound;
}

PlayingSound::~PlayingSound() { Dispose(); }

void PlayingSound::Dispose() {
  if (!stream) return;
  // `held` keeps the stream alive while its event is changed, even if this was the last reference.
  // With `stream` already empty, another call returns at once.
  auto held = std::move(stream);
  stream.reset();
  held->OnStop -= dispose_;
}

// Null once the sound has ended. The shared empty handle is not given `allowWarnings` by
// FromStream.
AudioStream* PlayingSound::Access() const {
  if (!stream && allowWarnings)
    TeskDebugExtensions::Warning(TeskDebug::Audio,
                                 "Can not access the stream because it is already completed!");
  return stream.get();
}

// These three read `stream` directly, so polling a finished sound logs no warning.
bool PlayingSound::IsPlaying() const { return stream && stream->isPlaying(); }
bool PlayingSound::IsPaused() const { return stream && stream->isPaused(); }
bool PlayingSound::IsSequence() const { return stream && stream->IsSequence(); }

float PlayingSound::Volume() const {
  auto* s = Access();
  return s ? s->volumeSelf() : 1.f;
}
void PlayingSound::Volume(float volume) {
  // A negative volume is taken as full volume.
  if (auto* s = Access()) s->SetVolume(volume < 0 ? 1 : volume);
}
float PlayingSound::Pitch() const {
  auto* s = Access();
  return s ? s->pitchSelf() : 1.f;
}
void PlayingSound::Pitch(float pitch) {
  if (auto* s = Access()) s->SetPitch(pitch);
}
bool PlayingSound::Mute() const {
  auto* s = Access();
  return s && s->muteSelf();
}
void PlayingSound::Mute(bool mute) {
  if (auto* s = Access()) s->SetMute(mute);
}
bool PlayingSound::Loop() const {
  auto* s = Access();
  if (!s) return false;
  if (s->sequence()) return s->sequence()->repeats == -1;
  return s->source() && s->source()->loop();
}
void PlayingSound::Loop(bool loop) {
  // Turning the loop off passes 0, which lets the sound play to its end instead of cutting it.
  if (auto* s = Access()) s->SetLoops(loop ? -1 : 0);
}
int PlayingSound::Loops() const {
  auto* s = Access();
  if (!s) return 0;
  if (s->sequence()) return s->sequence()->repeats;
  return s->source() && s->source()->loop() ? -1 : 0;
}
void PlayingSound::Loops(int repetitions) {
  if (auto* s = Access()) s->SetLoops(repetitions);
}
bool PlayingSound::IgnoreListenerPause() const {
  auto* s = Access();
  return s && s->source() && s->source()->ignoreListenerPause();
}
eng::AudioClipPtr PlayingSound::Clip() const {
  auto* s = Access();
  return s && s->source() ? s->source()->clip() : nullptr;
}
float PlayingSound::Time() const {
  auto* s = Access();
  return s && s->source() ? s->source()->time() : 0.f;
}
void PlayingSound::Time(float time) {
  if (auto* s = Access())
    if (s->source()) s->source()->set_time(time);
}
eng::AudioBus* PlayingSound::MixerGroup() const {
  auto* s = Access();
  return s && s->source() ? s->source()->outputBus() : nullptr;
}
void PlayingSound::MixerGroup(eng::AudioBus* mixer_group) {
  if (auto* s = Access()) s->SetOutputMixerGroup(mixer_group);
}
float PlayingSound::Length() const {
  auto* s = Access();
  // The same 0.1 that GetTimeLeft gives for a stream that is not playing.
  return s ? s->GetLength() : 0.1f;
}
float PlayingSound::TimeLeft() const {
  auto* s = Access();
  return s ? s->GetTimeLeft() : 0.1f;
}

// If the sound is already over, the action is queued through NextFrameCall rather than called
// inside this method.
void PlayingSound::OnComplete(Action complete_action) {
  if (!complete_action) return;
  if (auto* s = Access())
    s->AddOnComplete(std::move(complete_action));
  else
    NextFrameCall::Add(std::move(complete_action));
}

void PlayingSound::OnStop(Action stop_action) {
  if (!stop_action) return;
  if (auto* s = Access())
    s->OnStop += std::move(stop_action);
  else
    NextFrameCall::Add(std::move(stop_action));
}

void PlayingSound::FadeVolume(float target, float duration, Action callback) {
  if (auto* s = Access()) s->SetSmoothVolume(duration, target, std::move(callback));
}
void PlayingSound::Stop() {
  if (auto* s = Access()) s->Stop();
}
void PlayingSound::Stop(float fade_duration) {
  if (auto* s = Access()) s->Stop(fade_duration);
}
void PlayingSound::Pause(bool paused) {
  if (auto* s = Access()) s->Pause(paused);
}

// Gives out the source only for pooled streams; otherwise it returns false and sets the pointer to
// null.
bool PlayingSound::TryGetSource(eng::AudioSource*& custom_source) const {
  custom_source = nullptr;
  if (!stream || !stream->IsPooled()) return false;
  custom_source = stream->source();
  return true;
}

// Lets a routine wait on the handle: it goes on while the stream is attached, and afterwards until
// the controller reports a valid play state.
bool PlayingSound::MoveNext() {
  if (stream) return true;
  return !AudioControllerBase::IsValidPlay();
}

// A handle without a stream equals nothing, not even another empty one.
bool PlayingSound::Equals(const PlayingSound* other) const {
  return other && stream && *this == *other;
}

}  // namespace Tesk::Audio
