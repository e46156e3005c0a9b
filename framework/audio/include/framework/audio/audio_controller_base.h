// The one entry point of all sound: the groups made from the settings, the master volume
// and global pause, requests from clips or sound names, stops and queries by name, and the
// silencing of effects while a scene change covers the screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "framework/audio/audio_handler.h"
#include "framework/audio/audio_stream_container.h"

namespace Tesk::Audio {

class AudioControllerBase {
 public:
  static constexpr const char* main_volume_settings_pref = "TeskMainVolume";
  static constexpr const char* PAUSE = "||";  // marks a pause entry in a list of sound names

  static AudioHandler Play(std::vector<eng::AudioClipPtr> clips);
  static AudioHandler Play(const std::vector<std::string>& sound);
  static AudioHandler PlayRandom(const std::vector<std::string>& sound);
  static AudioHandler PlayRandom(const std::vector<eng::AudioClipPtr>& clips);
  static PlayingSoundPtr PlayMusic(std::string_view name, float volume = 1, bool loop = true);
  static PlayingSoundPtr PlayMusic(eng::AudioClipPtr clip, float volume = 1, bool loop = true);
  static PlayingSoundPtr PlayVoice(std::string_view snd_name, float volume_override = 1,
                                   bool loop = false);

  static void SetVolume(float volume, bool save_prefs = false);
  static float GetVolume();
  static bool IsMuted();
  static void Mute(bool main_mute, bool save_prefs = false);
  static void Pause(bool param);
  static bool IsPaused();
  static void SetSoundsVolume(float volume, bool save_prefs = false);
  static void SetMusicVolume(float volume, bool save_prefs = false);
  static void MuteAllStreams(bool mute, bool save_prefs = false);
  static void EnableSounds(bool enable, bool save_prefs = false);
  static bool IsEnabledSounds();
  static int StopSound(std::string_view snd_name, float fade_duration = 0);
  static void Release(bool leave_music = false);
  static void ReleaseLeaveMusic() { Release(true); }

  static AudioStreamContainer& GetGroup(int index);
  static int GroupCount();
  static std::vector<AudioStreamContainer*> GetGroups();
  // Empty when there are no groups.
  static std::vector<AudioStreamContainer*> GetGroups(bool music_like);
  static eng::AudioClipPtr GetSound(std::string_view snd_name);
  static bool IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence = false);
  static bool IsValidPlay();
  static void ReleaseOnChangeScene(bool enabled);

  // The scene loader's moments, raised by whoever runs the scene changes.
  static void OnScreenObscured();
  static void OnLoadProgressChange(float progress);

  // Sets everything up when not done yet; every operation calls it. The engine's shutdown
  // lets the groups go.
  static void Init();
};

}  // namespace Tesk::Audio
