/*
 * Manages the streams of one sound group: it hands out a free stream for a new sound, stops and
 * finds sounds by name, and applies the group's volume, mute and time scale rule to its streams.
 * `elements` owns the streams, and since stopping one can remove it from that list, the loops that
 * stop streams walk a copy. Volume and mute are read from the preferences under the group's name
 * at construction and written back on request. Outside handlers are told about stops and volume
 * changes, and can answer whether a sound is playing.
 */
#include "framework/audio/audio_stream_container.h"

#include <algorithm>
#include <cmath>

#include "engine/core/prefs.h"
#include "audio_stream.h"
#include "framework/audio/playing_sound.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/routine_runner.h"
#include "framework/core/tesk_debug.h"
#include "framework/core/utils.h"

namespace Tesk::Audio {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

namespace {

// A stored volume that is not a number or lies outside 0..1 reads as the default.
float StoredVolume(const std::string& key) {
  float stored = eng::Prefs::GetFloat(key, 1);
  return std::isfinite(stored) && stored >= 0 && stored <= 1 ? stored : 1;
}

}  // namespace

// Restores the saved volume and mute, then makes the object that carries the pooled sources. It is
// kept across scene loads, so sounds are not cut off by a scene change.
AudioStreamContainer::AudioStreamContainer(const AudioGroupSettings& settings, std::string name)
    : stream_type_name(std::move(name)), group_settings(settings) {
  solo_playing = settings.isSoloGroup;
  volume = StoredVolume(settings_volume_pref + stream_type_name);
  mute = eng::Prefs::GetInt(settings_muted_pref + stream_type_name, 0) == 1;
  auto* parent = eng::GameObject::Create("[" + stream_type_name + "] AudioSources");
  eng::DontDestroyOnLoad(parent);
  src_parent = parent;
}

AudioStreamContainer::~AudioStreamContainer() {
  // The fade routine works on this object's members and must not run on after it is gone.
  RoutineRunner::Stop(fadeVolumeAction);
  if (auto* parent = src_parent.get()) eng::Destroy(parent);
}

// Goes by start order, not list position, because pooled streams are reused in place: among starts
// 12, 7 and 9 the one with 7 is stopped. Its OnStop handlers run and its completion action is
// dropped. Returns null when nothing is pooled.
std::shared_ptr<AudioStream> AudioStreamContainer::TakeOldestPooled() {
  std::shared_ptr<AudioStream> oldest;
  for (auto& stream : elements)
    if (stream->IsPooled() && (!oldest || stream->startOrder() < oldest->startOrder()))
      oldest = stream;
  if (oldest) oldest->Stop();
  return oldest;
}

// Returns the first idle pooled stream, else makes a new one until the limit is reached, and from
// then on takes over the oldest. Streams on other objects are neither reused nor counted towards
// the limit.
std::shared_ptr<AudioStream> AudioStreamContainer::GetEmpty() {
  int pooled = 0;
  for (auto& stream : elements) {
    if (!stream->IsPooled()) continue;
    if (!stream->isPlaying()) return stream;
    // Idle streams have returned above, so this counts the playing ones.
    ++pooled;
  }
  if (pooled >= max_pooled_streams) {
    TeskDebugExtensions::Warning(TeskDebug::Audio, "Group " + stream_type_name + " has " +
                                                       std::to_string(pooled) +
                                                       " streams playing: the oldest is stopped.");
    if (auto stream = TakeOldestPooled()) return stream;
  }
  TeskDebugExtensions::Log(TeskDebug::Audio, "Creating new stream on group " + stream_type_name);
  if (Utils::isEditor() && int(elements.size()) >= many_streams_warning) {
    std::string list;
    for (size_t i = 0; i < elements.size(); ++i)
      if (elements[i]->isPlaying())
        list += std::to_string(i) + ". " + elements[i]->GetClipName() + "\n";
    TeskDebugExtensions::Error(
        TeskDebug::Audio,
        "Too many [" + std::to_string(elements.size()) + "] sound streams are created for " +
            stream_type_name +
            " group.\nIt is recommended to take measures to reduce their number.\nList active "
            "streams now:\n" +
            list);
  }
  // The parent object may have been destroyed meanwhile, so it is made again on demand.
  if (!src_parent) {
    auto* parent = eng::GameObject::Create("[" + stream_type_name + "] AudioSources");
    eng::DontDestroyOnLoad(parent);
    src_parent = parent;
  }
  // Create binds the stream to this group itself, so it is not added to `elements` here.
  return AudioStream::Create(src_parent->AddComponent<eng::AudioSource>(), this);
}

// Binding the same stream twice leaves a single entry.
void AudioStreamContainer::BindStream(std::shared_ptr<AudioStream> stream) {
  if (std::find(elements.begin(), elements.end(), stream) == elements.end())
    elements.push_back(std::move(stream));
}

// Drops the group's reference, which can be the last one; the caller must hold its own if it goes
// on using the stream.
void AudioStreamContainer::UnbindStream(const AudioStream* stream) {
  std::erase_if(elements, [stream](const auto& element) { return element.get() == stream; });
}

// Passes one counter through the handlers in turn, so a later one sees what earlier ones left in
// it, and the caller reads the result. A handler that throws is logged and the rest still run.
void AudioStreamContainer::RaiseCounter(AtomicHandlerList<SoundCounter>& event,
                                        std::string_view snd_name, int& counter) {
  auto handlers = event.Snapshot();
  if (!handlers) return;
  for (auto& handler : *handlers) try {
      handler(snd_name, counter);
    } catch (...) {
      CatchedException::Log("Audio group " + stream_type_name);
    }
}

void AudioStreamContainer::RaiseVolumeChanged(float value) {
  auto handlers = OnGroupVolumeChanged.Snapshot();
  if (!handlers) return;
  for (auto& handler : *handlers) try {
      handler(value);
    } catch (...) {
      CatchedException::Log("Audio group " + stream_type_name);
    }
}

// In a solo group, stops the other sounds before a new one starts. A playing stream with a
// completion action is spared, since stopping would lose that action. The count starts from all
// bound streams, idle ones included: 5 streams with 1 spared report 4.
void AudioStreamContainer::OnPrepareNewSound() {
  if (!solo_playing) return;
  int counter = int(elements.size());
  // Stopping may unbind streams: walk a copy.
  auto streams = elements;
  for (auto& stream : streams) {
    if (stream->hasOnComplete() && stream->isPlaying()) {
      --counter;
      TeskDebugExtensions::Error(TeskDebug::Audio,
                                 "[" + stream_type_name + "] Sound " + stream->GetClipName() +
                                     " cannot be stopped due to SOLO playback, as it has "
                                     "listeners for OnComplete.");
      continue;
    }
    // A zero fade sets the stream's volume to 0 and stops it in the same call.
    stream->Stop(0);
  }
  RaiseCounter(OnStopSound, {}, counter);
}

// Returns the first match, looking through whole sequences, and null rather than the empty sound
// when there is none.
PlayingSoundPtr AudioStreamContainer::GetPlaying(std::string_view snd_name) {
  for (auto& stream : elements)
    if (stream->IsPlayingClip(snd_name, true)) return PlayingSound::FromStream(stream);
  return nullptr;
}

std::vector<PlayingSoundPtr> AudioStreamContainer::GetAllPlaying() {
  std::vector<PlayingSoundPtr> sounds;
  for (auto& stream : elements)
    if (stream->isPlaying()) sounds.push_back(PlayingSound::FromStream(stream));
  return sounds;
}

// Counts the streams told to stop, even if they are still fading out on return. The result also
// includes whatever the OnStopSound handlers did to the counter.
int AudioStreamContainer::StopSound(std::string_view snd_name, float fade_duration) {
  if (snd_name.empty()) return 0;
  TeskDebugExtensions::Log(TeskDebug::Audio, "StopSound " + std::string(snd_name) + " with fade " +
                                                 std::to_string(fade_duration));
  int counter = 0;
  auto streams = elements;
  for (auto& stream : streams)
    if (stream->IsPlayingClip(snd_name, true)) {
      stream->Stop(fade_duration);
      ++counter;
    }
  RaiseCounter(OnStopSound, snd_name, counter);
  return counter;
}

void AudioStreamContainer::StopSounds(float fade_duration) {
  int counter = int(elements.size());
  auto streams = elements;
  for (auto& stream : streams) stream->Stop(fade_duration);
  RaiseCounter(OnStopSound, {}, counter);
}

// Asks the handlers only if none of the group's own streams match; raising the counter above 0
// means yes.
bool AudioStreamContainer::IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence) {
  if (snd_name.empty()) return false;
  for (auto& stream : elements)
    if (stream->IsPlayingClip(snd_name, searchInWholeSequence)) return true;
  int counter = 0;
  RaiseCounter(OnSoundPlayingRequest, snd_name, counter);
  return counter > 0;
}

bool AudioStreamContainer::IsSoundPlayingAny() {
  for (auto& stream : elements)
    if (stream->isPlaying()) return true;
  int counter = 0;
  RaiseCounter(OnSoundPlayingRequest, {}, counter);
  return counter > 0;
}

void AudioStreamContainer::Mute(bool param, bool save_prefs) {
  mute = param;
  if (save_prefs) {
    eng::Prefs::SetInt(settings_muted_pref + stream_type_name, param ? 1 : 0);
    NextFrameCall::SavePrefs();
  }
  // Streams muted on their own are skipped, so unmuting the group does not make them audible.
  for (auto& stream : elements)
    if (!stream->muteSelf())
      if (auto* source = stream->source()) source->set_mute(param);
  OnGroupMuted.Invoke(param);
}

// Sends the product to streams and handlers, such as 0.5 * 0.8 = 0.4, but leaves storing `volume`
// to the caller.
void AudioStreamContainer::ApplyVolume(float new_volume) {
  float effective = group_settings.volume_multiplier * new_volume;
  for (auto& stream : elements) stream->OnGroupVolume(effective);
  RaiseVolumeChanged(effective);
}

void AudioStreamContainer::SetVolume(float new_volume, bool save_prefs) {
  if (save_prefs) {
    eng::Prefs::SetFloat(settings_volume_pref + stream_type_name, new_volume);
    NextFrameCall::SavePrefs();
  }
  // A fade under way would overwrite the new volume at its next step.
  RoutineRunner::Stop(fadeVolumeAction);
  fadeVolumeAction = {};
  ApplyVolume(new_volume);
  volume = new_volume;
}

// Moves the volume one step every 0.2 s of real time, so the fade does not depend on the time
// scale. Streams and handlers are updated at each step.
eng::Routine AudioStreamContainer::FadeVolume(float target, float step) {
  while (volume != target) {
    // The slack of 0.1 percent absorbs rounding in the repeated sums, which could otherwise leave
    // a tiny extra step. The last step lands exactly on the target, as the loop condition needs.
    volume = std::fabs(target - volume) <= step * 1.001f
                 ? target
                 : volume + (target > volume ? step : -step);
    ApplyVolume(volume);
    co_await eng::WaitSecondsRealtime{0.2f};
  }
  fadeVolumeAction = {};
}

void AudioStreamContainer::SetVolume(float target, float duration, bool save_prefs) {
  // The bool as second argument selects the immediate overload, and the division by the duration
  // below is avoided.
  if (duration <= 0) return SetVolume(target, save_prefs);
  if (save_prefs) {
    // The target is stored at the start, so the saved value does not depend on the fade finishing.
    eng::Prefs::SetFloat(settings_volume_pref + stream_type_name, target);
    NextFrameCall::SavePrefs();
  }
  RoutineRunner::Stop(fadeVolumeAction);
  float clamped = std::clamp(target, 0.f, 1.f);
  // Change per 0.2 s tick: from 1 to 0.5 in 2 s is 0.5 / 2 * 0.2 = 0.05, which makes ten steps.
  float step = std::fabs(volume - clamped) / duration * 0.2f;
  fadeVolumeAction = RoutineRunner::Start(FadeVolume(clamped, step));
}

void AudioStreamContainer::SetHandleTimeScale(bool handle) {
  handle_time_scale = handle;
  // Setting the own pitch again changes nothing in the stream but makes ApplyPitch work out the
  // source's pitch anew.
  for (auto& stream : elements) stream->SetPitch(stream->pitchSelf());
}

}  // namespace Tesk::Audio
