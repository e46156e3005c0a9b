/*
 * Starts sounds for callers that pick a group by StreamGroup and pass the settings as arguments.
 * Each PlaySound overload gets a handler from AudioControllerBase::Play and gives it to StartIn or
 * StartOn, which set it up and start it. A rejected request is still a handler, only without
 * clips, so the chain runs on and Start returns the empty sound. The other calls go to one group
 * or to the base; no state is held here.
 */
#include "framework/audio/audio_controller.h"

namespace Tesk {

using Audio::AudioControllerBase;
using Audio::AudioHandler;

namespace {

Audio::PlayingSoundPtr StartIn(AudioHandler handler, StreamGroup group, float volume, bool loop) {
  return handler.Group(int(group)).Volume(volume).Loop(loop).Start();
}

// Returns seconds instead of the sound, so a caller can wait that long. The completion action is
// set before Start, so a request without clips still runs it, on the next frame. With a null
// source the group supplies one.
float StartOn(eng::AudioSource* custom_src, AudioHandler handler, StreamGroup group, float volume,
              bool loop, float pitch, Action on_complete) {
  auto sound = handler.Group(int(group))
                   .Volume(volume)
                   .Loop(loop)
                   .Pitch(pitch)
                   .OnComplete(std::move(on_complete))
                   .Start(custom_src);
  return sound->empty() ? 0.1f : sound->TimeLeft();
}

}  // namespace

Audio::PlayingSoundPtr AudioController::PlaySound(std::string_view snd_name, StreamGroup group,
                                                  float volume_override, bool loop) {
  return StartIn(AudioControllerBase::Play(std::vector<std::string>{std::string(snd_name)}), group,
                 volume_override, loop);
}

Audio::PlayingSoundPtr AudioController::PlaySound(eng::AudioClipPtr clip, StreamGroup group,
                                                  float volume_override, bool loop) {
  return StartIn(AudioControllerBase::Play(std::vector<eng::AudioClipPtr>{std::move(clip)}), group,
                 volume_override, loop);
}

Audio::PlayingSoundPtr AudioController::PlaySound(std::vector<eng::AudioClipPtr> clips,
                                                  StreamGroup group, std::vector<float> intervals,
                                                  float volume_override, bool loop) {
  // Play leaves the intervals of a clip list empty, so they are set here; intervals[i] is the
  // pause before clips[i].
  auto handler = AudioControllerBase::Play(std::move(clips));
  handler.Intervals(std::move(intervals));
  return StartIn(std::move(handler), group, volume_override, loop);
}

Audio::PlayingSoundPtr AudioController::PlaySound(const std::vector<std::string>& snd_names,
                                                  StreamGroup group, float interval,
                                                  float volume_override, bool loop) {
  if (interval <= 0)
    return StartIn(AudioControllerBase::Play(snd_names), group, volume_override, loop);
  std::vector<std::string> names;
  // The mark goes before every name, the first too, and Play turns it back into seconds: names a
  // and b with interval 0.5 become pause, a, pause, b, and then intervals {0.5, 0.5}.
  std::string pause = AudioControllerBase::PAUSE + std::to_string(interval);
  for (const auto& name : snd_names) {
    names.push_back(pause);
    names.push_back(name);
  }
  return StartIn(AudioControllerBase::Play(names), group, volume_override, loop);
}

float AudioController::PlaySound(eng::AudioSource* custom_src, eng::AudioClipPtr clip,
                                 StreamGroup group, float volume_override, bool loop, float pitch,
                                 Action on_complete) {
  return StartOn(custom_src, AudioControllerBase::Play(std::vector<eng::AudioClipPtr>{clip}), group,
                 volume_override, loop, pitch, std::move(on_complete));
}

float AudioController::PlaySound(eng::AudioSource* custom_src, std::string_view snd_name,
                                 StreamGroup group, float volume_override, bool loop, float pitch,
                                 Action on_complete) {
  return StartOn(custom_src,
                 AudioControllerBase::Play(std::vector<std::string>{std::string(snd_name)}), group,
                 volume_override, loop, pitch, std::move(on_complete));
}

// The enum value is used as the index, so a value outside the settings' list makes the base throw.
Audio::AudioStreamContainer& AudioController::GetGroup(StreamGroup group) {
  return AudioControllerBase::GetGroup(int(group));
}

void AudioController::SetStreamsVolume(StreamGroup group, float volume) {
  GetGroup(group).SetVolume(volume);
}

// Reaches every group of the matching kind, while the overload above changes a single group.
void AudioController::SetStreamsVolume(float volume, bool is_music) {
  if (is_music)
    AudioControllerBase::SetMusicVolume(volume);
  else
    AudioControllerBase::SetSoundsVolume(volume);
}

void AudioController::MuteStreams(StreamGroup group, bool param, bool save_settings) {
  GetGroup(group).Mute(param, save_settings);
}

void AudioController::EnableMusic(bool param) { MuteStreams(StreamGroup::MUSIC, !param, true); }

int AudioController::StopSound(std::string_view snd_name, StreamGroup group) {
  return GetGroup(group).StopSound(snd_name);
}

void AudioController::Release(StreamGroup group) { GetGroup(group).Release(); }

float AudioController::GetGroupVolume(StreamGroup group) { return GetGroup(group).Volume(); }

bool AudioController::IsSoundPlaying(std::string_view snd_name, StreamGroup group) {
  return GetGroup(group).IsSoundPlaying(snd_name);
}

namespace Audio::Common {

bool IsMusicLikeGroup(StreamGroup group) { return AudioController::GetGroup(group).IsMusicLike(); }

// Two switches serve all groups: a music-like group answers with MUSIC's mute state, any other
// with FX's. So VOICE, when it is not music-like, reports the state of FX and not its own.
bool IsGroupSettingsMuted(StreamGroup group) {
  return AudioController::GetGroup(IsMusicLikeGroup(group) ? StreamGroup::MUSIC : StreamGroup::FX)
      .IsMuted();
}

float GetGroupVolume(StreamGroup group) { return AudioController::GetGroup(group).Volume(); }

bool IsSoloGroup(StreamGroup group) { return AudioController::GetGroup(group).Solo(); }

}  // namespace Audio::Common

}  // namespace Tesk
