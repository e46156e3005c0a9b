// A sound player on a scene object: plays one clip at a time with its own volume, pitch,
// loop and mute, through an optional output bus, on a real voice while one is free and
// virtually (time still running, no sound) when the quietest sounds lose theirs.
#pragma once

#include <cstdint>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource final : public Component {
 public:
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // A new clip stops the source; the next Play starts it from its beginning.
  void set_clip(AudioClipPtr clip);

  float volume() const { return volume_; }
  void set_volume(float volume);  // 0..1; out-of-range values are clamped, NaN ignored
  // Playback rate: 2 plays twice as fast and an octave up, 0 holds the sound where it is,
  // and a negative rate plays forward at its size. Clamped to -3..3; NaN is ignored.
  float pitch() const { return pitch_; }
  void set_pitch(float pitch);
  bool loop() const { return loop_; }
  void set_loop(bool loop);
  // A muted source plays on in silence.
  bool mute() const { return mute_; }
  void set_mute(bool mute);
  // Keeps playing while the listener is paused (interface sounds of a pause menu).
  bool ignoreListenerPause() const { return ignore_listener_pause_; }
  void set_ignoreListenerPause(bool ignore);
  // Null sends straight to the listener.
  AudioBus* outputBus() const { return bus_; }
  void set_outputBus(AudioBus* bus);

  // Playback position in seconds (sample frames for timeSamples). Set on a stopped source
  // it is where the next Play starts; values past the clip are clamped to its last sample.
  float time() const;
  void set_time(float seconds);
  int timeSamples() const;
  void set_timeSamples(int frames);

  // Started and neither stopped, paused nor played out. Stays true while the listener is
  // paused or the pitch is 0.
  bool isPlaying() const { return playing_ && !paused_; }
  // Playing without a voice of the output: its time runs, it makes no sound.
  bool isVirtual() const { return isPlaying() && voice_ == 0; }

  // From the beginning; a paused or stopped source starts where its time was left.
  // A disabled source or one without a clip (or with an empty one) plays nothing.
  void Play();
  // Back to the beginning, silent.
  void Stop();
  // Holds the position; UnPause goes on from it.
  void Pause();
  void UnPause();

 protected:
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  friend class AudioSystem;
  float Gain() const;
  bool Advancing() const;   // playing and moving: its time runs and it needs a voice to be heard
  double Position() const;  // sample frames
  void SetPosition(double frames);

  AudioClipPtr clip_;
  AudioBus* bus_ = nullptr;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, mute_ = false, ignore_listener_pause_ = false;
  bool playing_ = false, paused_ = false;
  bool in_mix_ = false;  // on the audio system's list of sounds under way
  double position_ = 0;  // sample frames; the truth while there is no voice
  uint32_t voice_ = 0;
  uint64_t start_order_ = 0;
};

}  // namespace eng
