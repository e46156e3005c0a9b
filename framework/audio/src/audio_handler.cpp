/*
 * Collects the settings of one sound request through chained calls and starts it on a stream of
 * its group. Before Start the setters fill the fields here; afterwards those a running sound can
 * take go to playingSound, and the others log an error and change nothing. What counts is that
 * playingSound is set, not that it still plays, so this holds after the sound has ended too.
 */
#include "framework/audio/audio_handler.h"

#include <cmath>

#include "engine/core/time.h"
#include "framework/audio/audio_controller_base.h"
#include "audio_stream.h"
#include "framework/core/delayed_call_handler.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/tesk_debug.h"
#include "framework/core/utils.h"

namespace Tesk::Audio {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

AudioHandler::AudioHandler(std::vector<eng::AudioClipPtr> clips) : audio_clips(std::move(clips)) {
  // Set only when there are clips, so the destructor may call front() without a check.
  start_warning = !audio_clips.empty() && Utils::isEditor();
}

AudioHandler::~AudioHandler() {
  if (start_warning)
    TeskDebugExtensions::Error(TeskDebug::Audio,
                               "Sound won't be played because you did not call Start()\n" +
                                   (audio_clips.front() ? audio_clips.front()->name() : ""));
}

AudioHandler::AudioHandler(AudioHandler&& other) noexcept { *this = std::move(other); }

AudioHandler& AudioHandler::operator=(AudioHandler&& o) noexcept {
  loop = o.loop;
  volume = o.volume;
  stream_group_id = o.stream_group_id;
  duplicates_allowed = o.duplicates_allowed;
  ignore_pause = o.ignore_pause;
  managed_call_stop = o.managed_call_stop;
  repeats = o.repeats;
  pitch = o.pitch;
  start_time = o.start_time;
  intervals = std::move(o.intervals);
  mixer_group = o.mixer_group;
  complete_action = std::move(o.complete_action);
  stop_action = std::move(o.stop_action);
  audio_clips = std::move(o.audio_clips);
  playingSound = std::move(o.playingSound);
  start_warning = o.start_warning;
  // The source's clips have moved here, so its destructor must not report them as unplayed or call
  // front() on its emptied list.
  o.start_warning = false;
  return *this;
}

bool AudioHandler::Started(const char* name) {
  if (!playingSound) return false;
  TeskDebugExtensions::Error(TeskDebug::Audio,
                             std::string("Can't be changed ") + name + " after start");
  return true;
}

bool AudioHandler::isSoundStarted() const { return playingSound && playingSound->IsPlaying(); }

AudioHandler& AudioHandler::Group(int index) {
  if (!Started("Group")) stream_group_id = index;
  return *this;
}

// Before the start a negative value means full volume; afterwards the value is passed on as it is.
AudioHandler& AudioHandler::Volume(float value) {
  if (playingSound)
    playingSound->Volume(value);
  else
    volume = value < 0 ? 1 : value;
  return *this;
}

AudioHandler& AudioHandler::AllowDuplicate(bool allowed) {
  if (!Started("AllowDuplicate")) duplicates_allowed = allowed;
  return *this;
}

AudioHandler& AudioHandler::Loop(bool value) {
  if (playingSound) {
    playingSound->Loop(value);
  } else {
    loop = value;
    // Kept in step with loop, as Start gives a running sequence the repeats and a running single
    // sound the loop flag. Loops(3) likewise sets loop to false.
    repeats = value ? -1 : 0;
  }
  return *this;
}

AudioHandler& AudioHandler::Loops(int repetitions) {
  if (playingSound) {
    playingSound->Loops(repetitions);
  } else {
    repeats = repetitions;
    loop = repetitions < 0;
  }
  return *this;
}

AudioHandler& AudioHandler::Pitch(float value) {
  if (playingSound)
    playingSound->Pitch(value);
  else
    pitch = value;
  return *this;
}

AudioHandler& AudioHandler::IgnorePause(bool ignore) {
  if (!Started("Ignore Pause")) ignore_pause = ignore;
  return *this;
}

AudioHandler& AudioHandler::Intervals(std::vector<float> values) {
  if (!Started("Intervals")) intervals = std::move(values);
  return *this;
}

AudioHandler& AudioHandler::AddIntervals(const std::vector<float>& values) {
  if (Started("Intervals") || values.empty()) return *this;
  if (intervals.empty()) {
    intervals = values;
    return *this;
  }
  // Adds pause by pause over the shorter list: {0, 0.5} plus {1, 1, 1} gives {1, 1.5}.
  for (size_t i = 0; i < std::min(intervals.size(), values.size()); ++i) intervals[i] += values[i];
  return *this;
}

AudioHandler& AudioHandler::MixerGroup(eng::AudioBus* group) {
  if (playingSound)
    playingSound->MixerGroup(group);
  else
    mixer_group = group;
  return *this;
}

AudioHandler& AudioHandler::StartTime(float seconds) {
  if (!Started("StartTime")) start_time = seconds;
  return *this;
}

AudioHandler& AudioHandler::OnComplete(Action complete) {
  if (playingSound)
    playingSound->OnComplete(std::move(complete));
  else
    complete_action = CombineActions(std::move(complete_action), std::move(complete));
  return *this;
}

AudioHandler& AudioHandler::OnStop(Action stop) {
  if (playingSound)
    playingSound->OnStop(std::move(stop));
  else
    stop_action = CombineActions(std::move(stop_action), std::move(stop));
  return *this;
}

AudioHandler& AudioHandler::DisableManagedStopCall() {
  managed_call_stop = false;
  return *this;
}

AudioHandler& AudioHandler::DisableWarning() {
  start_warning = false;
  return *this;
}

PlayingSoundPtr AudioHandler::Start(eng::AudioSource* source) {
  start_warning = false;
  // Start may be called again: a sound still playing is returned, while one that has ended is
  // started anew.
  if (playingSound && playingSound->IsPlaying()) return playingSound;
  if (audio_clips.empty()) {
    // The actions wait for the next frame, so the caller has its result before they run.
    if (complete_action) NextFrameCall::Add(complete_action);
    if (stop_action) NextFrameCall::Add(stop_action);
    return PlayingSound::Empty();
  }
  if (!AudioControllerBase::IsValidPlay()) {
    if (stop_action) DelayedCallHandler::Invoke(stop_action, 1, false, false);
    return PlayingSound::Empty();
  }
  AudioStreamContainer& group = AudioControllerBase::GetGroup(stream_group_id);
  if (!duplicates_allowed && audio_clips.front()) {
    // The first clip's name decides what is a duplicate. The running sound takes on this request's
    // actions and settings, and later setter calls on this handler go to it.
    if (auto running = group.GetPlaying(audio_clips.front()->name())) {
      running->OnComplete(complete_action);
      running->OnStop(stop_action);
      running->Volume(volume);
      running->Pitch(pitch);
      running->MixerGroup(mixer_group);
      if (running->IsSequence())
        running->Loops(repeats);
      else
        running->Loop(loop);
      playingSound = running;
      return playingSound;
    }
  }
  group.OnPrepareNewSound();
  std::shared_ptr<AudioStream> stream =
      source ? AudioStream::Create(source, &group) : group.GetEmpty();
  // True for one clip without pauses that plays once or loops without end (repeats 0, 1 or -1).
  // Any pause, a second clip or a count such as Loops(2) makes it false.
  bool firstOnly = audio_clips.size() <= 1 && repeats <= 1 && intervals.empty();
  playingSound = stream->Play(*this, firstOnly);
  // Cleared so that a later Start on this handler does not hand over the same completion again.
  complete_action = {};
  return playingSound;
}

PlayingSoundPtr AudioHandler::Playing() {
  if (!playingSound) return Start();
  return playingSound;
}

// Returns null for a muted group, before the animation is touched, so callers must check the
// result. Otherwise the animation gets true at once and false through the completion action, which
// is added before the sound starts.
PlayingSoundPtr AudioHandler::StartPhrase(Delegate<void(bool)> animation_action) {
  if (!playingSound) LikeVoice();
  if (AudioControllerBase::GetGroup(stream_group_id).IsMuted()) return nullptr;
  if (animation_action) {
    animation_action(true);
    OnComplete(Action([animation_action] { animation_action(false); }));
  }
  return Playing();
}

// Adds up 0.1 seconds and, for each clip, one frame, its pause and its length over the pitch.
// Clips of 2 and 3 seconds with intervals {0, 0.5} at pitch 2 give 0.1 + 1 + 0.5 + 1.5 = 3.1, plus
// two frames. A null clip's pause is carried on to the next clip. Repeats are not counted.
float AudioHandler::CalculateFullLength() const {
  if (audio_clips.empty()) return 0.1f;
  float total = 0.1f, pending = 0;
  float rate = std::fabs(pitch);
  for (size_t i = 0; i < audio_clips.size(); ++i) {
    if (i < intervals.size()) pending += intervals[i];
    if (!audio_clips[i]) continue;
    float length = audio_clips[i]->length();
    // A sound held at pitch 0 never ends.
    float played = length <= 0 ? 0 : rate > 0 ? length / rate : INFINITY;
    total += eng::Time::deltaTime() + pending + played;
    pending = 0;
  }
  return total + pending;
}

// Reading the handler as a number starts the sound if it is not playing.
AudioHandler::operator float() {
  if (playingSound && playingSound->IsPlaying()) return playingSound->TimeLeft();
  auto sound = Start();
  return sound->empty() ? 0.1f : sound->Length();
}

}  // namespace Tesk::Audio
