/*
 * Plays a list of clips with pauses, one step per MoveNext, leaving in current what to wait for.
 * Each round takes the pause and then the clip at index, and a nested WaitForEndAudio holds it
 * until the clip is over. Both refer to the stream weakly and stop once it is gone.
 */
#include "audio_sequence_stream.h"

#include "engine/core/time.h"
#include "audio_stream.h"
#include "framework/audio/audio_stream_container.h"

namespace Tesk::Audio {

AudioSequenceStream::AudioSequenceStream(std::shared_ptr<AudioStream> owner,
                                         std::vector<eng::AudioClipPtr> clip_list,
                                         std::vector<float> pauses, float full_length,
                                         int repetitions)
    : stream(owner),
      clips(std::move(clip_list)),
      intervals(std::move(pauses)),
      length(full_length),
      repeats(repetitions) {}

void AudioSequenceStream::Reset() {
  index = 0;
  delayNow = true;
}

bool AudioSequenceStream::MoveNext() {
  current = eng::Yield::NextFrame();
  auto owner = stream.lock();
  if (!owner) return false;
  eng::AudioSource* source = owner->source();
  if (delayNow && index < intervals.size()) {
    delayNow = false;
    float pause = intervals[index];
    bool realtime = source && source->ignoreListenerPause();
    current = realtime ? eng::Yield::SecondsRealtime(pause) : eng::Yield::Seconds(pause);
    return true;
  }
  if (index < clips.size()) {
    if (clips[index] && source) {
      source->set_clip(clips[index]);
      source->Play();
      current = eng::Yield::Nested(std::make_shared<WaitForEndAudio>(stream));
    }
    // After the last clip this still lets one extra interval be waited out before the round ends.
    delayNow = true;
    ++index;
    return true;
  }
  // The count is in rounds: 3 plays three, going 3, 2, 1, and both 0 and 1 play one. A negative
  // count moves away from 0, so the sequence keeps repeating.
  if (repeats == 0 || repeats == 1) {
    owner->CompleteStream();
    return false;
  }
  --repeats;
  Reset();
  return true;
}

bool WaitForEndAudio::MoveNext() {
  auto owner = stream.lock();
  if (!owner) return false;
  eng::AudioSource* source = owner->source();
  if (!source) return false;
  if (owner->group()->HandleTimeScale()) owner->ApplyPitch();
  // A sound paused before its first frame sits at position 0 yet is not over.
  return owner->isPaused() || source->isPlaying() || source->timeSamples() != 0;
}

}  // namespace Tesk::Audio
