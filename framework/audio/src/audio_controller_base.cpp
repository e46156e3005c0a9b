/*
 * Holds the audio groups and the main volume, and turns names or clips into handlers ready to be
 * set up and started. The state is built by the first call that reaches Init, and the groups live
 * until the engine shuts down. Play only checks and resolves its input; the sound begins in
 * AudioHandler::Start, which asks IsValidPlay and GetGroup here. During a scene change two loader
 * callbacks release sounds and hold back new ones until loading is past half.
 */
#include "framework/audio/audio_controller_base.h"

#include <charconv>
#include <cmath>

#include "audio_stream.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "framework/audio/sound_table.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/scene_loading_state.h"
#include "framework/core/tesk_debug.h"
#include "framework/core/tesk_settings.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/services/ads_interop.h"

namespace Tesk::Audio {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

namespace {

// Lets the groups go while the engine shuts down and its world is still there: the stop
// handlers of the playing sounds run, and the groups' source objects are destroyed with it.
struct ShutdownWatch final : eng::EngineSystem {
  void Shutdown() override;
};

struct State {
  bool initialized = false;
  // False while a scene change holds back new sounds; IsValidPlay reads it and can lift it.
  bool valid_play = true;
  bool release_on_change_scene = true;
  // In the order of the settings' list, so the position is the index that GetGroup takes.
  std::vector<std::unique_ptr<AudioStreamContainer>> groups;
  ShutdownWatch watch;
};

State& S() { return eng::ProcessState::Get<State>(); }

void ShutdownWatch::Shutdown() {
  State& s = S();
  // Streams first: their stop handlers may still look at the groups.
  for (auto& group : s.groups) group->Release();
  // The initialized flag stays true, so a late call does not build the groups again; GetGroups
  // then gives an empty list and GetGroup throws.
  s.groups.clear();
}

// Volumes under 0.01 count as muted for the ads: 0.005 sends true, 0.02 sends false.
void TellAds(float volume) { ADS::Core::AdsInterop::set_muteSounds(volume < 0.01f); }

}  // namespace

void AudioControllerBase::Init() {
  State& s = S();
  if (s.initialized || eng::Engine::isShuttingDown()) return;
  // Set before the work, so a call that comes back here during it returns at once instead of
  // adding groups and handlers twice.
  s.initialized = true;
  float volume = eng::Prefs::GetFloat(main_volume_settings_pref, 1);
  // A stored value that is not finite or lies outside 0 to 1 becomes full volume: both 1.5 and
  // -0.2 are read as 1.
  if (!std::isfinite(volume) || volume < 0 || volume > 1) volume = 1;
  eng::AudioListener::set_volume(volume);
  eng::AudioListener::set_pause(false);
  TellAds(volume);
  const auto& settings = TeskSettings::settings().audio_groups;
  for (size_t i = 0; i < settings.size(); ++i)
    s.groups.push_back(std::make_unique<AudioStreamContainer>(
        settings[i], AudioGroupSettings::GetDefaultNameGroup(int(i))));
  using SceneManagement::SceneLoaderBase;
  SceneLoaderBase::AddOnScreenObscured(Action(&AudioControllerBase::OnScreenObscured));
  SceneLoaderBase::AddOnLoadProgressChange(
      SceneLoaderBase::ProgressHandler(&AudioControllerBase::OnLoadProgressChange));
  eng::Engine::AddSystem(&s.watch);
}

AudioHandler AudioControllerBase::Play(std::vector<eng::AudioClipPtr> clips) {
  Init();
  if (clips.empty()) {
    TeskDebugExtensions::Error(TeskDebug::Audio, "ArgumentNull - AudioClips can not be empty!");
    return AudioHandler();
  }
  // Only the first clip has to exist. Later null clips pass, and the sequence and the length
  // calculation step over them.
  if (!clips.front()) {
    TeskDebugExtensions::Error(TeskDebug::Audio,
                               "You're trying to play a NULL AudioClip! Check it.");
    return AudioHandler();
  }
  return AudioHandler(std::move(clips));
}

// One name becomes a single clip without intervals; a longer list becomes a queue where
// intervals[i] is the pause before clips[i]. For example a, a pause mark of 0.5 and b give clips
// {a, b} and intervals {0, 0.5}. Marks in a row add up.
AudioHandler AudioControllerBase::Play(const std::vector<std::string>& sound) {
  Init();
  if (sound.empty()) {
    TeskDebugExtensions::Error(TeskDebug::Audio,
                               "ArgumentNull - Audio clip names can not be empty!");
    return AudioHandler();
  }
  if (sound.size() == 1) {
    auto clip = GetSound(sound.front());
    if (!clip) {
      TeskDebugExtensions::Warning(TeskDebug::Audio, "No sound named " + sound.front());
      return AudioHandler();
    }
    return AudioHandler({clip});
  }
  std::vector<eng::AudioClipPtr> clips;
  std::vector<float> intervals;
  float pending = 0;
  for (const std::string& name : sound) {
    std::string_view pause_mark = PAUSE;
    if (name.starts_with(pause_mark)) {
      const char* first = name.data() + pause_mark.size();
      float seconds = 0;
      auto [end, error] = std::from_chars(first, name.data() + name.size(), seconds);
      // The whole rest of the name must be a finite number, or the mark adds no pause; either way
      // it is not looked up as a sound.
      if (error == std::errc() && end == name.data() + name.size() && std::isfinite(seconds))
        pending += seconds;
      continue;
    }
    // The pending pause is cleared only when a clip is found, so the pause before a missing sound
    // moves on to the next one found and both lists stay in step.
    if (auto clip = GetSound(name)) {
      clips.push_back(std::move(clip));
      intervals.push_back(pending);
      pending = 0;
    }
  }
  if (clips.empty()) {
    std::string names;
    for (size_t i = 0; i < sound.size(); ++i) names += (i ? ", " : "") + sound[i];
    TeskDebugExtensions::Error(TeskDebug::Audio,
                               "No sound was found for a queue! Sound Names: " + names);
    return AudioHandler();
  }
  // A pause after the last clip becomes one extra interval, which the sequence waits out before it
  // completes or repeats.
  if (pending > 0) intervals.push_back(pending);
  AudioHandler handler(std::move(clips));
  handler.intervals = std::move(intervals);
  return handler;
}

AudioHandler AudioControllerBase::PlayRandom(const std::vector<std::string>& sound) {
  // An empty list goes to Play as it is, which logs the error, because there is no index to draw.
  if (sound.empty()) return Play(sound);
  return Play(std::vector<std::string>{sound[size_t(eng::Random::Range(0, int(sound.size())))]});
}

AudioHandler AudioControllerBase::PlayRandom(const std::vector<eng::AudioClipPtr>& clips) {
  if (clips.empty()) return Play(clips);
  return Play(
      std::vector<eng::AudioClipPtr>{clips[size_t(eng::Random::Range(0, int(clips.size())))]});
}

// With duplicates off, asking again for the track that is playing adjusts its volume and loop
// instead of starting it over.
PlayingSoundPtr AudioControllerBase::PlayMusic(std::string_view name, float volume, bool loop) {
  return Play(std::vector<std::string>{std::string(name)})
      .Group(AudioGroupSettings::MUSIC)
      .Volume(volume)
      .AllowDuplicate(false)
      .Loop(loop)
      .Start();
}

PlayingSoundPtr AudioControllerBase::PlayMusic(eng::AudioClipPtr clip, float volume, bool loop) {
  return Play(std::vector<eng::AudioClipPtr>{std::move(clip)})
      .Group(AudioGroupSettings::MUSIC)
      .Volume(volume)
      .AllowDuplicate(false)
      .Loop(loop)
      .Start();
}

PlayingSoundPtr AudioControllerBase::PlayVoice(std::string_view snd_name, float volume_override,
                                               bool loop) {
  return Play(std::vector<std::string>{std::string(snd_name)})
      .Group(AudioGroupSettings::VOICE)
      .Volume(volume_override)
      .AllowDuplicate(false)
      .Loop(loop)
      .Start();
}

void AudioControllerBase::SetVolume(float volume, bool save_prefs) {
  Init();
  eng::AudioListener::set_volume(volume);
  if (!save_prefs) return;
  eng::Prefs::SetFloat(main_volume_settings_pref, volume);
  NextFrameCall::SavePrefs();
  TellAds(volume);
}

float AudioControllerBase::GetVolume() {
  Init();
  return eng::AudioListener::volume();
}

bool AudioControllerBase::IsMuted() { return GetVolume() == 0; }

// Unmuting sets full volume, as the level before the mute is not kept.
void AudioControllerBase::Mute(bool main_mute, bool save_prefs) {
  SetVolume(main_mute ? 0 : 1, save_prefs);
}

void AudioControllerBase::Pause(bool param) {
  Init();
  eng::AudioListener::set_pause(param);
}

bool AudioControllerBase::IsPaused() {
  Init();
  return eng::AudioListener::pause();
}

void AudioControllerBase::SetSoundsVolume(float volume, bool save_prefs) {
  for (auto* group : GetGroups(false)) group->SetVolume(volume, save_prefs);
}

void AudioControllerBase::SetMusicVolume(float volume, bool save_prefs) {
  for (auto* group : GetGroups(true)) group->SetVolume(volume, save_prefs);
}

void AudioControllerBase::MuteAllStreams(bool mute, bool save_prefs) {
  for (auto* group : GetGroups()) group->Mute(mute, save_prefs);
}

void AudioControllerBase::EnableSounds(bool enable, bool save_prefs) {
  MuteAllStreams(!enable, save_prefs);
}

// One unmuted group is enough, but a main volume of 0 outweighs all of them.
bool AudioControllerBase::IsEnabledSounds() {
  if (GetVolume() == 0) return false;
  for (auto* group : GetGroups())
    if (!group->IsMuted()) return true;
  return false;
}

int AudioControllerBase::StopSound(std::string_view snd_name, float fade_duration) {
  int stopped = 0;
  for (auto* group : GetGroups()) stopped += group->StopSound(snd_name, fade_duration);
  return stopped;
}

void AudioControllerBase::Release(bool leave_music) {
  for (auto* group : GetGroups())
    if (!leave_music || !group->IsMusicLike()) group->Release();
}

AudioStreamContainer& AudioControllerBase::GetGroup(int index) {
  Init();
  return *S().groups.at(size_t(index));
}

int AudioControllerBase::GroupCount() {
  Init();
  return int(S().groups.size());
}

// The groups stay owned by the state, so the pointers are good only until shutdown clears it.
std::vector<AudioStreamContainer*> AudioControllerBase::GetGroups() {
  Init();
  std::vector<AudioStreamContainer*> groups;
  for (auto& group : S().groups) groups.push_back(group.get());
  return groups;
}

std::vector<AudioStreamContainer*> AudioControllerBase::GetGroups(bool music_like) {
  std::vector<AudioStreamContainer*> groups;
  for (auto* group : GetGroups())
    if (group->IsMusicLike() == music_like) groups.push_back(group);
  return groups;
}

eng::AudioClipPtr AudioControllerBase::GetSound(std::string_view snd_name) {
  return SoundTable::Get(snd_name);
}

bool AudioControllerBase::IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence) {
  for (auto* group : GetGroups())
    if (group->IsSoundPlaying(snd_name, searchInWholeSequence)) return true;
  return false;
}

bool AudioControllerBase::IsValidPlay() {
  Init();
  State& s = S();
  // Lifts the block once no level is loading, so sounds are not held back for good if the reported
  // progress never gets past half.
  if (!s.valid_play && !SceneLoadingState::IsLoadingLevel()) s.valid_play = true;
  return s.valid_play;
}

void AudioControllerBase::ReleaseOnChangeScene(bool enabled) {
  Init();
  S().release_on_change_scene = enabled;
  // OnLoadProgressChange does nothing while this is off, so a block already set has to be lifted
  // here.
  if (!enabled) S().valid_play = true;
}

void AudioControllerBase::OnScreenObscured() {
  Init();
  if (!S().release_on_change_scene) return;
  ReleaseLeaveMusic();
  S().valid_play = false;
}

void AudioControllerBase::OnLoadProgressChange(float progress) {
  Init();
  if (!S().release_on_change_scene) return;
  // At exactly 0.5 sounds are still held back, and a later report at or below half blocks them
  // again.
  S().valid_play = progress > 0.5f;
}

}  // namespace Tesk::Audio
