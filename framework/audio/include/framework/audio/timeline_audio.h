// Timeline clips that play through the audio controller: a clip or a named sound, in the
// track's group, with the clip's weight as volume and, for localized voice lines, a pitch
// stretch that keeps every language close to the standard language's timing.
#pragma once

#include <memory>
#include <string>

#include "engine/timeline/timeline.h"
#include "framework/audio/audio_handler.h"

namespace Tesk::Timeline {

class AudioPlayBehaviour final : public eng::timeline::ClipBehaviour {
 public:
  void OnClipPlay(const eng::timeline::FrameInfo& info) override;
  void ProcessFrame(const eng::timeline::FrameInfo& info) override;
  void OnClipPause(const eng::timeline::FrameInfo& info) override;

  std::shared_ptr<Audio::AudioHandler> stream = std::make_shared<Audio::AudioHandler>();
  Audio::PlayingSoundPtr playing;
};

class AudioPlayAsset : public eng::timeline::ClipAsset {
 public:
  double duration() const override;
  std::shared_ptr<eng::timeline::ClipBehaviour> CreatePlayable(
      const eng::timeline::Director& director) override;
  // The clip's label on its track.
  virtual std::string ToString() const = 0;

  std::shared_ptr<AudioPlayBehaviour> audio = std::make_shared<AudioPlayBehaviour>();
  double total_duration = 0;  // seconds

 protected:
  // Puts the clip (or none) on the request and works out the duration.
  virtual void Refresh() = 0;
};

class AudioPlayClip : public AudioPlayAsset {
 public:
  static constexpr const char* displayName = "Audio Clip";
  std::string name() const override { return clip ? clip->name() : displayName; }
  std::string ToString() const override;
  eng::AudioClipPtr clip;

 protected:
  void Refresh() override;
};

class AudioPlayName : public AudioPlayAsset {
 public:
  static constexpr const char* displayName = "Audio In Resources";
  std::string name() const override { return clipName.empty() ? displayName : clipName; }
  std::string ToString() const override;
  std::string clipName;
  double standard_duration = 0;  // seconds of the line in the standard voice language
  bool allow_stretching = false;

 protected:
  void Refresh() override;
};

class AudioPlayTrack : public eng::timeline::Track {
 public:
  void OnEnable(const eng::timeline::Director& director) override;
  void ResetName();
  void RefreshName() {}

  int group = 0;
  bool allowDuplicate = true;
  eng::AudioBus* mixerGroup = nullptr;
  std::string timelineName;  // for the log lines about clips it cannot play
};

// Seconds of a clip: its sample frames over its rate.
double ClipDuration(const eng::AudioClip& clip);

}  // namespace Tesk::Timeline
