/*
 * Drives one engine audio source through a playback. Play copies the handler's settings to the
 * source and starts either a single clip, watched by an end monitor, or a sequence routine whose
 * state the stream shares. Playback ends through Stop(), which tears down the routines, clears the
 * source and then raises OnStop; CompleteStream wraps it for a natural end and runs the completion
 * action last. Own volume, pitch and mute are kept apart from the source's values, so they can be
 * combined again when the group's change. The container is a raw pointer that is used unchecked.
 */
#include "audio_stream.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/audio/audio_handler.h"
#include "audio_sequence_stream.h"
#include "framework/audio/audio_stream_container.h"
#include "framework/core/routine_runner.h"
#include "framework/core/tesk_settings.h"
#include "framework/core/utils.h"

namespace Tesk::Audio {

namespace {

// Compares byte by byte without regard to case. The casts matter because std::tolower is undefined
// for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Seconds a clip lasts at `pitch`; a sound held at pitch 0 never ends.
float LengthAtPitch(float clip_length, float pitch) {
  // Tested before the pitch, so an empty clip at pitch 0 lasts 0 seconds, not forever.
  if (clip_length <= 0) return 0;
  float rate = std::fabs(pitch);
  // The sign of the pitch is dropped: 3 s at pitch -1.5 gives 2 s.
  return rate > 0 ? clip_length / rate : std::numeric_limits<float>::infinity();
}

}  // namespace

Action CombineActions(Action first, Action second) {
  if (!first) return second;
  if (!second) return first;
  return Action([first, second] {
    first();
    second();
  });
}

AudioStream::AudioStream(eng::AudioSource* source, AudioStreamContainer* group)
    : src(source), container(group) {}

std::shared_ptr<AudioStream> AudioStream::Create(eng::AudioSource* src,
                                                 AudioStreamContainer* container) {
  // The constructor is private, so std::make_shared cannot be used here.
  std::shared_ptr<AudioStream> stream(new AudioStream(src, container));
  if (src) src->Stop();
  container->BindStream(stream);
  return stream;
}

// A pooled stream's source sits on the group's own parent object. Such streams stay bound after
// Stop() and are reused by GetEmpty; others are unbound. A stream whose source is gone does not
// count as pooled.
bool AudioStream::IsPooled() const {
  auto* source = src.get();
  return source && container->sourceParent() && source->gameObject() == container->sourceParent();
}

PlayingSoundPtr AudioStream::Play(AudioHandler& handler, bool firstOnly) {
  eng::AudioSource* source = src.get();
  if (!source) {
    LogClip("Play is called on null AudioSource", true);
    return PlayingSound::Empty();
  }
  // Replaces the actions left from the previous playback, since a pooled stream is played again
  // and again.
  OnComplete = handler.complete_action;
  if (handler.repeats < 0 && OnComplete && Utils::isEditor())
    LogClip(wrongOnCompleteSubscribe, true);
  OnStop.Clear();
  if (handler.stop_action) OnStop += handler.stop_action;

  // Must come before SetPitch, because ApplyPitch reads this flag to decide whether the time scale
  // applies.
  source->set_ignoreListenerPause(handler.ignore_pause);
  source->set_outputBus(handler.mixer_group);
  SetPitch(handler.pitch);
  source->set_mute(container->IsMuted());
  playing = true;
  paused = false;
  mute_self = false;
  // The group's running number; TakeOldestPooled picks the stream with the lowest one.
  start_order = ++container->starts_;
  SetVolume(handler.volume);

  if (firstOnly) {
    // The clip list must not be empty here, though its first entry may be null.
    const eng::AudioClipPtr& clip = handler.audio_clips.front();
    source->set_loop(handler.loop);
    source->set_clip(clip);
    float length = clip ? clip->length() : 0;
    // A start time past the end wraps round: 7.5 s into a 3 s clip starts at 1.5 s. The length
    // test keeps fmod from dividing by zero.
    source->set_time(handler.start_time > 0 && length > 0 ? std::fmod(handler.start_time, length)
                                                          : 0);
    source->Play();
    if (!handler.loop && handler.managed_call_stop) StartSoundStopMonitor();
    LogClip("Play");
  } else {
    // The routine does the repeating, so the source itself must not loop a clip.
    source->set_loop(false);
    source->set_time(0);
    sequence_playing = std::make_shared<AudioSequenceStream>(
        shared_from_this(), handler.audio_clips, handler.intervals, handler.CalculateFullLength(),
        handler.repeats);
    if (TeskSettings::settings().audio_controller_debug) {
      std::string names;
      for (auto& clip : handler.audio_clips) names += (clip ? clip->name() : "null") + " ";
      LogClip("Playing sequence " + names);
    }
    sequence_routine = RoutineRunner::Start(RoutinePtr(sequence_playing));
  }
  // `playing` has to be set by now, or FromStream would hand back the empty sound.
  return PlayingSound::FromStream(shared_from_this());
}

// Ends playback at once and drops the completion action without calling it. A second call does
// nothing.
void AudioStream::Stop() {
  if (!playing) return;
  auto self = shared_from_this();  // the stop handlers may hold the last reference
  RoutineRunner::Stop(smooth_volume_change_action);
  smooth_volume_change_action = {};
  RoutineRunner::Stop(sequence_routine);
  sequence_routine = {};
  sequence_playing.reset();
  if (!IsPooled()) container->UnbindStream(this);
  KillSoundStopMonitor();
  playing = paused = false;
  if (auto* source = src.get()) {
    // Logged before the clip is cleared, so that the line still shows its name.
    LogClip("Stopped");
    source->Stop();
    source->set_clip(nullptr);
  } else {
    LogClip("Stop is called on null AudioSource");
  }
  OnComplete = {};
  // Comes last so that handlers find the stream already stopped; a Stop() made by one of them
  // returns at the first check.
  OnStop.InvokeAndClear();
}

void AudioStream::Stop(float fade_duration) {
  auto* source = src.get();
  if (!source) return Stop();
  // A source that does not loop may end before the fade does: a 2 s fade with 0.5 s left is cut to
  // 0.5 s.
  if (!source->loop()) fade_duration = std::min(fade_duration, GetTimeLeft());
  SetSmoothVolume(fade_duration, 0,
                  Action::Bind(this, static_cast<void (AudioStream::*)()>(&AudioStream::Stop)));
}

void AudioStream::CompleteStream() {
  if (!playing) return;
  auto self = shared_from_this();
  // Taken out first because Stop() clears OnComplete. The action therefore runs after the OnStop
  // handlers, and what it throws is logged here.
  Action complete = std::move(OnComplete);
  OnComplete = {};
  LogClip("Completed");
  Stop();
  if (!complete) return;
  try {
    complete();
  } catch (...) {
    CatchedException::Log("Audio On Complete");
  }
}

void AudioStream::Pause(bool pause) {
  auto* source = src.get();
  if (!source) return LogClip("Pause is called on null AudioSource", true);
  if (!playing) return LogClip("Pause is called on non-playing AudioStream");
  if (pause == paused) return;
  if (pause)
    source->Pause();
  else
    source->UnPause();
  paused = pause;
}

// Keeps the own volume and gives the source the product: 0.8 under a group share of 0.5 sounds at
// 0.4.
void AudioStream::SetVolume(float volume) {
  volume_self = volume;
  if (auto* source = src.get())
    source->set_volume(container->VolumeMultiplierForStreams() * volume);
}

void AudioStream::OnGroupVolume(float group_volume) {
  if (auto* source = src.get()) source->set_volume(volume_self * group_volume);
}

void AudioStream::SetPitch(float pitch) {
  pitch_self = pitch;
  ApplyPitch();
}

// Starts from the own pitch each time, so scales do not pile up: 1.2 at time scale 0.5 gives 0.6.
// Sources that ignore the listener pause keep their own pitch.
void AudioStream::ApplyPitch() {
  auto* source = src.get();
  if (!source) return;
  float pitch = pitch_self;
  if (container->HandleTimeScale() && !source->ignoreListenerPause())
    pitch *= eng::Time::timeScale();
  source->set_pitch(pitch);
}

// The source is silent if either the stream or the group is muted, so unmuting here has no audible
// effect under a muted group.
void AudioStream::SetMute(bool mute) {
  mute_self = mute;
  if (auto* source = src.get()) source->set_mute(mute || container->IsMuted());
}

// A running sequence takes any count, as its routine object is changed in place. A single clip can
// only switch between looping (negative) and ending after the current pass (0 or 1).
void AudioStream::SetLoops(int repetitions) {
  auto* source = src.get();
  if (sequence_playing) {
    if (source) source->set_loop(false);
    sequence_playing->repeats = repetitions;
    return;
  }
  if (repetitions >= 2) {
    LogClip(
        "Set repetitions not supported for started single play. Try set number of repetitions "
        "before Start playback.",
        true);
    return;
  }
  if (!source) return;
  if (repetitions >= 0) {
    source->set_loop(false);
    if (playing) StartSoundStopMonitor();
  } else {
    source->set_loop(true);
    KillSoundStopMonitor();
  }
}

void AudioStream::SetOutputMixerGroup(eng::AudioBus* group) {
  if (auto* source = src.get()) source->set_outputBus(group);
}

// Holds the stream by shared pointer so that it survives the waits between frames. If the source
// disappears, the fade ends early but still calls `callback`.
eng::Routine AudioStream::Fade(std::shared_ptr<AudioStream> self, float target, float speed,
                               Action callback) {
  for (;;) {
    auto* source = self->src.get();
    if (!source) break;
    // Unscaled time lets a source that ignores the pause go on fading while the time scale is 0.
    float dt =
        source->ignoreListenerPause() ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
    float step = speed * dt;
    float now = self->volume_self;
    // Snaps to the target once the rest fits in one step, which makes the exact comparison below
    // succeed.
    float next = std::fabs(target - now) <= step ? target : now + (target > now ? step : -step);
    self->SetVolume(next);
    if (next == target) break;
    co_await eng::NextFrame{};
  }
  // Cleared before the callback, which may be Stop(): that would otherwise stop the very routine
  // it is running in.
  self->smooth_volume_change_action = {};
  if (callback) callback();
}

void AudioStream::SetSmoothVolume(float duration, float target, Action callback) {
  RoutineRunner::Stop(smooth_volume_change_action);
  smooth_volume_change_action = {};
  if (duration > 0) {
    float clamped = std::clamp(target, 0.f, 1.f);
    float speed = std::fabs(volume_self - clamped) / duration;
    smooth_volume_change_action =
        RoutineRunner::Start(Fade(shared_from_this(), clamped, speed, std::move(callback)));
    return;
  }
  SetVolume(target);
  if (callback) callback();
}

float AudioStream::GetTimeLeft() const {
  if (!playing) return 0.1f;
  if (sequence_playing) return sequence_playing->length;
  auto* source = src.get();
  if (!source || !source->clip()) return 0;
  // The engine clamps the pitch and plays a negative one forward, so its pitch is the rate.
  float left = LengthAtPitch(source->clip()->length(), source->pitch());
  // Returns before the division below, which at pitch 0 would yield infinity or NaN.
  if (std::isinf(left)) return left;
  // The source's time is in clip seconds, so it is divided by the rate too: a 3 s clip at pitch
  // 1.5, 1.5 s in, has 2 - 1 = 1 s left.
  return std::max(0.f, left - source->time() / std::fabs(source->pitch()));
}

float AudioStream::GetLength() const {
  if (sequence_playing) return sequence_playing->length;
  auto* source = src.get();
  if (!source || !source->clip()) return 0;
  return LengthAtPitch(source->clip()->length(), source->pitch());
}

bool AudioStream::IsPlayingClip(std::string_view clip_name, bool searchInWholeSequence) const {
  if (!playing) return false;
  // Matches clips anywhere in the list, including those already played or still to come.
  if (searchInWholeSequence && sequence_playing) {
    for (auto& clip : sequence_playing->clips)
      if (clip && SameName(clip->name(), clip_name)) return true;
    return false;
  }
  auto* source = src.get();
  return source && source->clip() && SameName(source->clip()->name(), clip_name);
}

std::string AudioStream::GetClipName() const {
  auto* source = src.get();
  return source && source->clip() ? source->clip()->name() : std::string();
}

bool AudioStream::IsAttachedTo(const eng::GameObject* object) const {
  auto* source = src.get();
  return source && source->gameObject() == object;
}

// Runs at most one monitor. It holds the stream weakly, so waiting does not keep the stream alive.
void AudioStream::StartSoundStopMonitor() {
  if (sound_stop_monitor) return;
  std::weak_ptr<AudioStream> weak = weak_from_this();
  sound_stop_monitor = RoutineRunner::Start(
      eng::Yield::Nested(std::make_shared<WaitForEndAudio>(weak)), Action([weak] {
        if (auto stream = weak.lock()) {
          // Cleared first so that the Stop() inside CompleteStream does not stop this finishing
          // routine.
          stream->sound_stop_monitor = {};
          stream->CompleteStream();
        }
      }),
      false);
}

void AudioStream::KillSoundStopMonitor() {
  RoutineRunner::Stop(sound_stop_monitor);
  sound_stop_monitor = {};
}

// Errors are logged regardless of settings, other messages only with the audio debug setting on.
void AudioStream::LogClip(std::string_view msg, bool error) const {
  if (!error && !TeskSettings::settings().audio_controller_debug) return;
  auto* source = src.get();
  std::string line = "Audio: ";
  line += source ? source->gameObject()->name() : std::string("source is missing");
  line += " [" + GetClipName() + "] ";
  line += msg;
  if (error)
    eng::log::Error(line);
  else
    eng::log::Info(line);
}

// The new action runs after those added earlier. It is kept even when the sound repeats endlessly;
// the editor only reports it.
void AudioStream::AddOnComplete(Action action) {
  if (sequence_playing ? sequence_playing->repeats < 0 : (src && src->loop()))
    if (Utils::isEditor()) LogClip(wrongOnCompleteSubscribe, true);
  OnComplete = CombineActions(std::move(OnComplete), std::move(action));
}

}  // namespace Tesk::Audio
