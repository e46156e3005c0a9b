/*
 * Plays sounds from timeline clips. The track's OnEnable writes group, mixer, start time and pitch
 * into each asset's stream request; CreatePlayable then has Refresh put the clip to play into that
 * request and hands the request to a behaviour. The behaviour starts the sound, scales its volume
 * by the clip's weight each frame and stops it on pause. Refresh of a named clip reads and may
 * change the pitch the track has set.
 */
#include "framework/audio/timeline_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/audio/sound_table.h"
#include "framework/core/catched_exception.h"
#include "framework/core/tesk_settings.h"

namespace Tesk::Timeline {

double ClipDuration(const eng::AudioClip& clip) {
  // 66150 samples at 44100 Hz give 1.5 seconds; the cast keeps the fraction, and a zero frequency
  // gives 0 instead of a division by zero.
  return clip.frequency() > 0 ? double(clip.samples()) / clip.frequency() : 0;
}

void AudioPlayBehaviour::OnClipPlay(const eng::timeline::FrameInfo& info) {
  if (info.scrubbing || !stream->hasClips()) return;
  stream->DisableManagedStopCall();
  playing = stream->Start();
}

void AudioPlayBehaviour::ProcessFrame(const eng::timeline::FrameInfo& info) {
  if (info.scrubbing || !playing || !playing->IsPlaying() || stream->Volume() <= 0) return;
  // A weight of 0.5 on a stream volume of 0.8 plays at 0.4, so timeline blends fade the sound.
  playing->Volume(info.weight * stream->Volume());
}

void AudioPlayBehaviour::OnClipPause(const eng::timeline::FrameInfo&) {
  if (playing && playing->IsPlaying()) playing->Stop();
  // Without the handle ProcessFrame does nothing until OnClipPlay starts a new sound.
  playing.reset();
}

double AudioPlayAsset::duration() const {
  return audio->stream->hasClips() ? total_duration : ClipAsset::duration();
}

std::shared_ptr<eng::timeline::ClipBehaviour> AudioPlayAsset::CreatePlayable(
    const eng::timeline::Director& director) {
  // Must come before the hasClips test, since it decides which clips the request holds.
  Refresh();
  if (!audio->stream->hasClips()) return nullptr;
  audio->stream->IgnorePause(director.timeUpdateMode ==
                             eng::timeline::DirectorUpdateMode::UnscaledGameTime);
  return std::make_shared<AudioPlayBehaviour>(*audio);  // the copy shares the request
}

void AudioPlayClip::Refresh() {
  auto& request = *audio->stream;
  request.DisableWarning();
  if (clip) {
    total_duration = ClipDuration(*clip);
    request.audio_clips = {clip};
  } else {
    request.audio_clips.clear();
  }
}

std::string AudioPlayClip::ToString() const { return clip ? "Clip: " + clip->name() : displayName; }

void AudioPlayName::Refresh() {
  auto& request = *audio->stream;
  request.DisableWarning();
  // Cleared first, so an empty or unknown name leaves no clip: CreatePlayable then returns null
  // and duration falls back to the base value.
  request.audio_clips.clear();
  if (clipName.empty()) return;
  auto clip = Audio::SoundTable::Get(clipName);
  if (!clip) return;
  double length = ClipDuration(*clip);
  bool standard =
      Audio::SoundTable::CurrentLanguage() == TeskSettings::settings().audio_standard_lang;
  if (!allow_stretching) {
    total_duration = length;
  } else if (standard || standard_duration < 0.1) {
    // The standard language, or a clip with no usable reference yet, sets the reference length: 3
    // seconds at pitch 1.5 stores 2.
    total_duration = length;
    float rate = std::fabs(request.pitch);
    standard_duration = rate > 0 ? length / rate : length;
  } else {
    // Other languages are fitted to the reference within 15 percent. With a reference of 3
    // seconds, a 3.3 second clip plays at 1.1 and lasts 3; a 4 second clip would need 1.33, is
    // held at 1.15 and lasts about 3.48.
    request.pitch = float(std::clamp(length / standard_duration, 0.85, 1.15));
    total_duration = length / request.pitch;
  }
  request.audio_clips = {clip};
}

std::string AudioPlayName::ToString() const {
  return clipName.empty() ? displayName : "Res: " + clipName;
}

void AudioPlayTrack::OnEnable(const eng::timeline::Director&) {
  try {
    for (auto& clip : clips) {
      if (!clip.asset) continue;
      auto* audio = dynamic_cast<AudioPlayAsset*>(clip.asset.get());
      if (!audio) {
        eng::log::Error("Tesk Audio Track found not supported Clip of " +
                        CatchedException::ClassName(typeid(*clip.asset)) + " with name " +
                        clip.asset->name() + " in Timeline: " + timelineName);
        continue;
      }
      auto& request = *audio->audio->stream;
      request.stream_group_id = group;
      request.duplicates_allowed = allowDuplicate;
      request.mixer_group = mixerGroup;
      request.start_time = float(clip.clipIn);
      // Also replaces a stretched pitch that an earlier Refresh left in the request.
      request.pitch = float(clip.timeScale);
      clip.displayName = audio->ToString();
    }
  } catch (...) {
    CatchedException::Log("Audio Track");
  }
}

void AudioPlayTrack::ResetName() {
  name = "Play " + Audio::AudioGroupSettings::GetDefaultNameGroup(group);
}

}  // namespace Tesk::Timeline
