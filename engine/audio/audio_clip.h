// Sound data in memory: 16-bit interleaved samples at a fixed rate, shared by every
// source that plays it. An empty clip (no samples) is valid and plays nothing.
#pragma once

#include <cstdint>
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
  ~AudioClip();

  const std::string& name() const { return name_; }
  float length() const;                         // seconds
  int samples() const { return frames_; }       // sample frames per channel
  int frequency() const { return frequency_; }  // Hz
  int channels() const { return channels_; }
  bool empty() const { return frames_ == 0; }
  const std::vector<int16_t>& data() const { return data_; }

 private:
  friend struct AudioClipBuffer;
  AudioClip() = default;

  std::string name_;
  std::vector<int16_t> data_;
  int frames_ = 0, frequency_ = 0, channels_ = 0;
  // The output's copy of the samples, made on first play; stale once the output reopens.
  mutable uint32_t buffer_ = 0;
  mutable uint32_t buffer_generation_ = 0;
};

}  // namespace eng
