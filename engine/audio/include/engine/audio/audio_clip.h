// Sound data in memory: 16-bit interleaved samples at a fixed rate, shared by every
// source that plays it. An empty clip (no samples) is valid and plays nothing. A clip from a
// file may be decoded on the first use of anything but its name.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // A clip from interleaved samples in -1..1 (`channels` 1 or 2, `frequency` in Hz).
  // Other channel counts or rates give an empty clip.
  static AudioClipPtr Create(std::string_view name, std::span<const float> interleaved,
                             int channels, int frequency);
  static AudioClipPtr Create(std::string_view name, std::vector<int16_t> interleaved, int channels,
                             int frequency);
  static AudioClipPtr Empty(std::string_view name);
  // A clip whose contents `decode` gives when first needed; it is called once.
  static AudioClipPtr Deferred(std::string_view name, std::function<AudioClipPtr()> decode);
  ~AudioClip();

  const std::string& name() const { return name_; }
  // Starts decoding a deferred clip on a thread of its own; its first use waits for the end.
  void Preload() const;
  // Nothing is left to decode, or the decoding begun by Preload has ended.
  bool ready() const;
  float length() const;  // seconds
  int samples() const {  // sample frames per channel
    Ready();
    return frames_;
  }
  int frequency() const {  // Hz
    Ready();
    return frequency_;
  }
  int channels() const {
    Ready();
    return channels_;
  }
  bool empty() const { return samples() == 0; }
  const std::vector<int16_t>& data() const {
    Ready();
    return data_;
  }

 private:
  friend struct AudioClipBuffer;
  AudioClip() = default;
  void Ready() const {
    if (decode_ || pending_.valid()) Decode();
  }
  void Decode() const;

  std::string name_;
  mutable std::function<AudioClipPtr()> decode_;
  mutable std::future<AudioClipPtr> pending_;  // a Preload's decoding
  mutable std::vector<int16_t> data_;
  mutable int frames_ = 0, frequency_ = 0, channels_ = 0;
  // The output's copy of the samples, made on first play; stale once the output reopens.
  mutable uint32_t buffer_ = 0;
  mutable uint32_t buffer_generation_ = 0;
};

}  // namespace eng
