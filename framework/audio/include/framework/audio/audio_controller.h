// The game's short way to the audio groups: groups by StreamGroup, sounds started in one call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/stream_group.h"

namespace Tesk {

class AudioController {
 public:
  using PlayingSoundPtr = Audio::PlayingSoundPtr;

  static PlayingSoundPtr PlaySound(std::string_view snd_name, StreamGroup group = StreamGroup::FX,
                                   float volume_override = 1, bool loop = false);
  static PlayingSoundPtr PlaySound(eng::AudioClipPtr clip, StreamGroup group = StreamGroup::FX,
                                   float volume_override = 1, bool loop = false);
  static PlayingSoundPtr PlaySound(std::vector<eng::AudioClipPtr> clips, StreamGroup group,
                                   std::vector<float> intervals, float volume_override = 1,
                                   bool loop = false);
  // With `interval` > 0 a pause of that many seconds goes before every entry.
  static PlayingSoundPtr PlaySound(const std::vector<std::string>& snd_names, StreamGroup group,
                                   float interval = 0, float volume_override = 1,
                                   bool loop = false);
  // On the caller's own source, with a pitch and a completion action: the started sound's
  // time left in seconds, 0.1 when nothing started.
  static float PlaySound(eng::AudioSource* custom_src, eng::AudioClipPtr clip,
                         StreamGroup group = StreamGroup::FX, float volume_override = 1,
                         bool loop = false, float pitch = 1, Action on_complete = {});
  static float PlaySound(eng::AudioSource* custom_src, std::string_view snd_name,
                         StreamGroup group = StreamGroup::FX, float volume_override = 1,
                         bool loop = false, float pitch = 1, Action on_complete = {});

  static Audio::AudioStreamContainer& GetGroup(StreamGroup group);
  static void SetStreamsVolume(StreamGroup group, float volume);
  static void SetStreamsVolume(float volume, StreamGroup group) { SetStreamsVolume(group, volume); }
  static void SetStreamsVolume(float volume, bool is_music);
  static void MuteStreams(StreamGroup group, bool param, bool save_settings = false);
  // Always saved.
  static void EnableMusic(bool param);
  static int StopSound(std::string_view snd_name, StreamGroup group);
  static void Release(StreamGroup group);
  static float GetGroupVolume(StreamGroup group);
  static float GetStreamVolume(StreamGroup group) { return GetGroupVolume(group); }
  static bool IsSoundPlaying(std::string_view snd_name, StreamGroup group);
};

// Group queries by StreamGroup.
namespace Audio::Common {
bool IsMusicLikeGroup(StreamGroup group);
// The music switch for music-like groups, the sound switch (group FX) for the others.
bool IsGroupSettingsMuted(StreamGroup group);
float GetGroupVolume(StreamGroup group);
bool IsSoloGroup(StreamGroup group);
}  // namespace Audio::Common

}  // namespace Tesk
