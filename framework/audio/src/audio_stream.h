// One playing slot of a group: an engine audio source that plays a single clip or a
// sequence of clips with pauses and repetitions, notices the end of playback, stops with
// or without a fade, and keeps its own volume, pitch and mute under the group's.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/routine.h"
#include "framework/core/delegate.h"
#include "framework/core/safe_event.h"

namespace Tesk::Audio {

class AudioHandler;
class AudioSequenceStream;
class AudioStreamContainer;
class PlayingSound;
using PlayingSoundPtr = std::shared_ptr<PlayingSound>;

class AudioStream : public std::enable_shared_from_this<AudioStream> {
 public:
  static constexpr const char* wrongOnCompleteSubscribe =
      "You are trying to add a listener to the OnComplete event, while the sound is in the "
      "loop. Under these conditions, the event will never be triggered.\nYou can use the Onstop "
      "event that will be triggered when sound is interrupted.\nThe subscription will still be "
      "successful if you are confident that you are doing.";

  // Makes the stream and binds it to the group.
  static std::shared_ptr<AudioStream> Create(eng::AudioSource* src,
                                             AudioStreamContainer* container);

  PlayingSoundPtr Play(AudioHandler& handler, bool firstOnly);
  void Stop(float fade_duration);
  void Stop();
  // Playback ended by itself: the stop, then the completion action.
  void CompleteStream();
  void Pause(bool pause);

  void SetVolume(float volume);
  void SetPitch(float pitch);
  void SetMute(bool mute);
  void SetLoops(int repetitions);
  void SetOutputMixerGroup(eng::AudioBus* group);
  // Fades the own volume at constant speed, then calls `callback`.
  void SetSmoothVolume(float duration, float target, Action callback);
  // The group's share of the volume changed to `group_volume`.
  void OnGroupVolume(float group_volume);
  // The time scale may have changed: the source's pitch follows it when the group says so.
  void ApplyPitch();

  // Seconds; 0.1 when not playing. A sound held at pitch 0 never ends: infinity.
  float GetTimeLeft() const;
  float GetLength() const;
  bool IsPlayingClip(std::string_view clip_name, bool searchInWholeSequence) const;
  std::string GetClipName() const;
  bool IsAttachedTo(const eng::GameObject* object) const;
  bool IsSequence() const { return sequence_playing != nullptr; }
  bool IsPooled() const;
  void StartSoundStopMonitor();
  void KillSoundStopMonitor();
  void LogClip(std::string_view msg, bool error = false) const;
  void AddOnComplete(Action action);

  explicit operator bool() const { return bool(src); }

  eng::AudioSource* source() const { return src.get(); }
  AudioStreamContainer* group() const { return container; }
  const std::shared_ptr<AudioSequenceStream>& sequence() const { return sequence_playing; }
  bool isPlaying() const { return playing; }
  bool isPaused() const { return paused; }
  bool muteSelf() const { return mute_self; }
  float volumeSelf() const { return volume_self; }
  float pitchSelf() const { return pitch_self; }
  bool hasOnComplete() const { return bool(OnComplete); }
  uint64_t startOrder() const { return start_order; }

  SafeEvent<void()> OnStop;

 private:
  AudioStream(eng::AudioSource* src, AudioStreamContainer* container);
  static eng::Routine Fade(std::shared_ptr<AudioStream> self, float target, float speed,
                           Action callback);

  eng::Handle<eng::AudioSource> src;
  AudioStreamContainer* container = nullptr;
  bool playing = false, paused = false, mute_self = false;
  float volume_self = 1, pitch_self = 1;
  Action OnComplete;
  std::shared_ptr<AudioSequenceStream> sequence_playing;
  eng::RoutineHandle sequence_routine;
  eng::RoutineHandle sound_stop_monitor, smooth_volume_change_action;
  uint64_t start_order = 0;
};

// Calls both; either may be absent.
Action CombineActions(Action first, Action second);

}  // namespace Tesk::Audio
