// A playback request: clips (or none), built with chained setters and then started. The
// same setters act on the playing sound once it has started.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "framework/audio/playing_sound.h"
#include "framework/core/delegate.h"

namespace Tesk::Audio {

class AudioHandler {
 public:
  AudioHandler() = default;
  explicit AudioHandler(std::vector<eng::AudioClipPtr> clips);
  ~AudioHandler();
  AudioHandler(AudioHandler&& other) noexcept;
  AudioHandler& operator=(AudioHandler&& other) noexcept;
  AudioHandler(const AudioHandler&) = delete;
  AudioHandler& operator=(const AudioHandler&) = delete;

  AudioHandler& Group(int index);
  AudioHandler& LikeVoice() { return Group(1); }
  AudioHandler& LikeMusic() { return Group(2); }
  AudioHandler& Volume(float volume);
  AudioHandler& AllowDuplicate(bool allowed);
  AudioHandler& Loop(bool loop);
  AudioHandler& Loops(int repetitions);
  AudioHandler& Pitch(float pitch);
  AudioHandler& IgnorePause(bool ignore);
  AudioHandler& Intervals(std::vector<float> intervals);
  AudioHandler& AddIntervals(const std::vector<float>& intervals);
  AudioHandler& MixerGroup(eng::AudioBus* mixer_group);
  AudioHandler& StartTime(float seconds);
  AudioHandler& OnComplete(Action complete);
  AudioHandler& OnStop(Action stop);
  // A custom source is given to Start instead.
  AudioHandler& Source(eng::AudioSource*) { return *this; }
  AudioHandler& DisableManagedStopCall();
  AudioHandler& DisableWarning();

  bool Loop() const { return loop; }
  float Pitch() const { return pitch; }
  float Volume() const { return volume; }
  bool isSoundStarted() const;
  bool hasClips() const { return !audio_clips.empty(); }

  PlayingSoundPtr Start() { return Start(nullptr); }
  // On the caller's own source, bound to the group only while it plays.
  PlayingSoundPtr Start(eng::AudioSource* source);
  PlayingSoundPtr Play() { return Start(nullptr); }
  PlayingSoundPtr Play(eng::AudioSource* source) { return Start(source); }
  PlayingSoundPtr Playing();
  PlayingSoundPtr Wait() { return Playing(); }
  // A voice line that drives a talking animation; null when the voice group is muted.
  PlayingSoundPtr StartPhrase(Delegate<void(bool)> animation_action = {});
  // Seconds: the clips at this pitch and their pauses, from 0.1.
  float CalculateFullLength() const;
  // Time left once started; otherwise starts and gives the new sound's length.
  explicit operator float();

  bool loop = false;
  float volume = 1;
  int stream_group_id = 0;
  bool duplicates_allowed = true;
  bool ignore_pause = false;
  bool managed_call_stop = true;
  int repeats = 0;
  float pitch = 1;
  float start_time = 0;
  std::vector<float> intervals;
  eng::AudioBus* mixer_group = nullptr;
  Action complete_action, stop_action;
  std::vector<eng::AudioClipPtr> audio_clips;
  PlayingSoundPtr playingSound;
  bool start_warning = false;  // development builds: warn when dropped without a start

 private:
  bool Started(const char* name);
};

}  // namespace Tesk::Audio
