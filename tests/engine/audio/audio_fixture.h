// Engine tests with sound: the output opened on the virtual clock (0.02 s a frame, mixed
// through the loopback renderer at 48 kHz), the mix recorded, and test tones made in memory.
#pragma once

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace test {

constexpr int kRate = 48000;
constexpr int kFrameSamples = 960;  // one 0.02 s frame at 48 kHz

// A sine tone of `seconds` at `hz`, mono.
inline eng::AudioClipPtr Tone(float hz, float seconds, float amplitude = 0.5f, int rate = kRate) {
  std::vector<float> samples(size_t(seconds * float(rate)));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i) / rate));
  return eng::AudioClip::Create("tone" + std::to_string(int(hz)), samples, 1, rate);
}

class AudioTest : public EngineTest {
 protected:
  void BeforeStart() override { eng::AudioOutput::Configure(Output()); }
  void Started() override {
    if (RecordMix())
      eng::AudioOutput::SetMixListener([this](std::span<const float> samples, int) {
        mix.insert(mix.end(), samples.begin(), samples.end());
      });
  }
  virtual eng::AudioOutputSettings Output() { return {}; }
  virtual bool RecordMix() { return true; }

  eng::AudioSource* Source(eng::AudioClipPtr clip, bool loop = false) {
    auto* source = eng::GameObject::Create("sound")->AddComponent<eng::AudioSource>();
    source->set_clip(std::move(clip));
    source->set_loop(loop);
    return source;
  }

  // One channel (0 left, 1 right) of the mix over frames [first, last) of the recording.
  std::vector<float> Channel(int first, int last, int channel = 0) const {
    std::vector<float> out;
    for (size_t i = size_t(first) * kFrameSamples; i < size_t(last) * kFrameSamples; ++i)
      if (2 * i + 1 < mix.size()) out.push_back(mix[2 * i + size_t(channel)]);
    return out;
  }
  float Rms(int first, int last, int channel = 0) const {
    auto samples = Channel(first, last, channel);
    double sum = 0;
    for (float v : samples) sum += double(v) * v;
    return samples.empty() ? 0.f : float(std::sqrt(sum / double(samples.size())));
  }
  // Hz, from the spacing of the first and last upward zero crossings of the left channel.
  float Pitch(int first, int last) const {
    auto left = Channel(first, last);
    double first_up = -1, last_up = -1;
    int ups = 0;
    for (size_t i = 1; i < left.size(); ++i) {
      if (!(left[i - 1] < 0 && left[i] >= 0)) continue;
      double at = double(i - 1) + left[i - 1] / double(left[i - 1] - left[i]);
      if (first_up < 0) first_up = at;
      last_up = at;
      ++ups;
    }
    return ups < 2 ? 0.f : float((ups - 1) * kRate / (last_up - first_up));
  }
  int RecordedFrames() const { return int(mix.size() / 2 / kFrameSamples); }

  std::vector<float> mix;  // interleaved stereo, every frame since the output opened
};

}  // namespace test
