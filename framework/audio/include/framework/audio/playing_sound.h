// The handle of a playing sound: changes, fades, pauses and stops it, answers for its
// length and time left, and goes empty for good when the sound stops. It can be awaited in
// a routine until then.
#pragma once

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/routine.h"
#include "framework/core/delegate.h"

namespace Tesk::Audio {

class AudioStream;
class PlayingSound;
using PlayingSoundPtr = std::shared_ptr<PlayingSound>;

class PlayingSound final : public eng::IEnumerator {
 public:
  // The shared handle without a stream.
  static const PlayingSoundPtr& Empty();
  // A live handle on a playing stream, or the empty one.
  static PlayingSoundPtr FromStream(const std::shared_ptr<AudioStream>& stream);

  PlayingSound() = default;
  ~PlayingSound() override;
  PlayingSound(const PlayingSound&) = delete;
  PlayingSound& operator=(const PlayingSound&) = delete;

  bool empty() const { return !stream; }
  bool IsPlaying() const;
  bool IsPaused() const;
  bool IsSequence() const;
  float Volume() const;
  void Volume(float volume);  // a negative volume sets 1
  float Pitch() const;
  void Pitch(float pitch);
  bool Mute() const;
  void Mute(bool mute);
  bool Loop() const;
  void Loop(bool loop);
  int Loops() const;
  void Loops(int repetitions);
  bool IgnoreListenerPause() const;
  eng::AudioClipPtr Clip() const;
  float Time() const;  // seconds
  void Time(float time);
  eng::AudioBus* MixerGroup() const;
  void MixerGroup(eng::AudioBus* mixer_group);
  float Length() const;    // seconds; 0.1 when empty
  float TimeLeft() const;  // seconds; 0.1 when empty
  // On an empty handle the action runs next frame.
  void OnComplete(Action complete_action);
  void OnStop(Action stop_action);
  void FadeVolume(float target, float duration, Action callback = {});
  void Stop();
  void Stop(float fade_duration);
  void Pause(bool paused);
  // The source only when it is one of the group's pooled ones.
  bool TryGetSource(eng::AudioSource*& custom_source) const;
  PlayingSound& Wait() { return *this; }
  // Lets go of the stream.
  void Dispose();
  explicit operator float() const { return TimeLeft(); }

  // As a wait: while the handle has a stream, or, empty, while new sounds are held back.
  bool MoveNext() override;

  // Both empty, or both on the same stream.
  bool operator==(const PlayingSound& other) const { return stream == other.stream; }
  // False for an empty handle or a non-handle.
  bool Equals(const PlayingSound* other) const;

  const std::shared_ptr<AudioStream>& playingStream() const { return stream; }

 private:
  // The stream, or null with the "already completed" warning when warnings are on.
  AudioStream* Access() const;

  std::shared_ptr<AudioStream> stream;
  bool allowWarnings = false;
  Action dispose_;
};

}  // namespace Tesk::Audio
