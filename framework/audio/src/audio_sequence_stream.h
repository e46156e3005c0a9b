// The routine that plays a stream's clips in order with the pauses before them, repeats
// the whole list, and completes the stream at the end.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/routine.h"

namespace Tesk::Audio {

class AudioStream;

class AudioSequenceStream final : public eng::IEnumerator {
 public:
  AudioSequenceStream(std::shared_ptr<AudioStream> stream, std::vector<eng::AudioClipPtr> clips,
                      std::vector<float> intervals, float length, int repeats);

  bool MoveNext() override;
  eng::Yield Current() const override { return current; }
  void Reset() override;

  std::weak_ptr<AudioStream> stream;
  std::vector<eng::AudioClipPtr> clips;
  std::vector<float> intervals;  // entry i: seconds before clip i; one more is a trailing pause
  float length = 0;              // seconds, the request's full length
  int repeats = 0;               // 0 or 1 once, n >= 2 n times, negative without end
  size_t index = 0;
  bool delayNow = true;

 private:
  eng::Yield current;
};

// Waits, frame by frame, until a stream's source has played out.
class WaitForEndAudio final : public eng::IEnumerator {
 public:
  explicit WaitForEndAudio(std::weak_ptr<AudioStream> stream) : stream(std::move(stream)) {}
  bool MoveNext() override;

  std::weak_ptr<AudioStream> stream;
};

}  // namespace Tesk::Audio
