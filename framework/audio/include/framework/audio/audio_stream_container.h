// One audio group: a name, a volume, a mute flag, the solo rule and a pool of streams
// whose sources live on one persistent scene object. Volumes and mutes are stored under
// the group's name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "framework/core/atomic_handler_list.h"
#include "framework/core/audio_group_settings.h"
#include "framework/core/delegate.h"
#include "framework/core/safe_event.h"

namespace Tesk::Audio {

class AudioStream;
class PlayingSound;
using PlayingSoundPtr = std::shared_ptr<PlayingSound>;

class AudioStreamContainer {
 public:
  static constexpr const char* settings_volume_pref = "teskgroupvolume";
  static constexpr const char* settings_muted_pref = "teskgroupmuted";
  // Pooled streams a group may hold; past it the oldest sound gives up its stream, so a
  // burst of requests cannot grow the pool without end.
  static constexpr int max_pooled_streams = 32;
  // Streams past which development builds list what is playing.
  static constexpr int many_streams_warning = 16;

  // Outside players report their own sounds: (sound name or empty, counter).
  using SoundCounter = Delegate<void(std::string_view, int&)>;
  using VolumeHandler = Delegate<void(float)>;

  AudioStreamContainer(const AudioGroupSettings& group_settings, std::string name);
  ~AudioStreamContainer();
  AudioStreamContainer(const AudioStreamContainer&) = delete;
  AudioStreamContainer& operator=(const AudioStreamContainer&) = delete;

  // An idle pooled stream, or a new one.
  std::shared_ptr<AudioStream> GetEmpty();
  void BindStream(std::shared_ptr<AudioStream> stream);
  void UnbindStream(const AudioStream* stream);
  // The solo rule, before a new sound starts.
  void OnPrepareNewSound();

  // A handle on the first stream that plays the name anywhere in its sequence, or null.
  PlayingSoundPtr GetPlaying(std::string_view snd_name);
  std::vector<PlayingSoundPtr> GetAllPlaying();
  // Stops each stream playing the name (any letter case); the number stopped.
  int StopSound(std::string_view snd_name, float fade_duration = 0);
  void StopSounds(float fade_duration = 0);
  void Release() { StopSounds(0); }
  bool IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence = false);
  bool IsSoundPlayingAny();

  void Mute(bool param, bool save_prefs = false);
  bool IsMuted() const { return mute; }
  float Volume() const { return volume; }
  void SetVolume(float new_volume, bool save_prefs = false);
  // Fades in steps of 0.2 s of real time, whatever the time scale.
  void SetVolume(float target, float duration, bool save_prefs);

  bool IsMusicLike() const { return group_settings.isMusicLike; }
  bool Solo() const { return solo_playing; }
  void SetSolo(bool solo) { solo_playing = solo; }
  bool HandleTimeScale() const { return handle_time_scale; }
  void SetHandleTimeScale(bool handle);
  float VolumeMultiplierForStreams() const { return volume * group_settings.volume_multiplier; }

  const std::string& name() const { return stream_type_name; }
  const std::vector<std::shared_ptr<AudioStream>>& streams() const { return elements; }
  eng::GameObject* sourceParent() const { return src_parent.get(); }

  AtomicHandlerList<SoundCounter> OnSoundPlayingRequest;
  AtomicHandlerList<SoundCounter> OnStopSound;
  AtomicHandlerList<VolumeHandler> OnGroupVolumeChanged;
  SafeEvent<void(bool)> OnGroupMuted;

 private:
  friend class AudioStream;
  void ApplyVolume(float new_volume);
  void RaiseCounter(AtomicHandlerList<SoundCounter>& event, std::string_view name, int& counter);
  void RaiseVolumeChanged(float value);
  eng::Routine FadeVolume(float target, float step);
  std::shared_ptr<AudioStream> TakeOldestPooled();

  std::string stream_type_name;
  AudioGroupSettings group_settings;
  eng::Handle<eng::GameObject> src_parent;
  std::vector<std::shared_ptr<AudioStream>> elements;
  float volume = 1;
  bool handle_time_scale = false;
  bool mute = false;
  bool solo_playing = false;
  eng::RoutineHandle fadeVolumeAction;
  uint64_t starts_ = 0;  // start order of the group's sounds
};

}  // namespace Tesk::Audio
