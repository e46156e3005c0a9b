/*
 * Builds clips of 16-bit samples, either at once from given data or later from a decode function.
 * A deferred clip holds that function until Decode runs it in place, or until Preload moves it to
 * a thread and keeps the future; Decode then takes the result from whichever there is. Running
 * preloads are counted in one per-process object, which shutdown waits on.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "engine/audio/audio_output.h"
#include "engine/core/engine.h"
#include "engine/core/process_state.h"

namespace eng {
namespace {
bool Supported(int channels, int frequency) {
  return (channels == 1 || channels == 2) && frequency >= 1000 && frequency <= 192000;
}

// The decodings started by Preload. The engine's shutdown waits for them, so that no
// decoding thread still runs (and logs) while the process state is cleared.
struct Preloads final : EngineSystem {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
  bool joined = false;

  // The threads hold a reference to this object, so it must outlive the last End.
  ~Preloads() override { Wait(); }
  void Shutdown() override { Wait(); }
  void Wait() {
    std::unique_lock lock(mutex);
    ended.wait(lock, [this] { return running == 0; });
  }
  void Begin() {
    std::lock_guard lock(mutex);
    ++running;
  }
  void End() {
    std::lock_guard lock(mutex);
    --running;
    // Notified with the lock held, so a waiter in the destructor cannot go on to destroy the
    // condition variable during the call.
    ended.notify_all();
  }
};
}  // namespace

AudioClipPtr AudioClip::Create(std::string_view name, std::span<const float> interleaved,
                               int channels, int frequency) {
  std::vector<int16_t> data(interleaved.size());
  for (size_t i = 0; i < data.size(); ++i) {
    // NaN and infinities become silence, since lround has no usable result for them.
    float v = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.f, 1.f) : 0.f;
    // Full scale is symmetric: 1 gives 32767, -1 gives -32767, and 0.5 gives 16383.5, rounded to
    // 16384.
    data[i] = int16_t(std::lround(v * 32767.f));
  }
  return Create(name, std::move(data), channels, frequency);
}

AudioClipPtr AudioClip::Create(std::string_view name, std::vector<int16_t> interleaved,
                               int channels, int frequency) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = name;
  // Unusable input still gives a named clip without samples, not null.
  if (!Supported(channels, frequency) || interleaved.size() < size_t(channels)) return clip;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // A trailing part of a frame is dropped: 7 stereo samples make 3 frames, and the data shrinks to
  // 6.
  clip->frames_ = int(interleaved.size() / size_t(channels));
  interleaved.resize(size_t(clip->frames_) * size_t(channels));
  clip->data_ = std::move(interleaved);
  return clip;
}

AudioClipPtr AudioClip::Empty(std::string_view name) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = name;
  return clip;
}

AudioClipPtr AudioClip::Deferred(std::string_view name, std::function<AudioClipPtr()> decode) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = name;
  clip->decode_ = std::move(decode);
  return clip;
}

void AudioClip::Preload() const {
  // Launching or decoding empties decode_, so a later call returns here.
  if (!decode_ || pending_.valid()) return;
  Preloads& preloads = ProcessState::Get<Preloads>();
  if (!preloads.joined) {
    Engine::AddSystem(&preloads);
    preloads.joined = true;
  }
  // Counted before the thread starts; the thread reaches its count through the reference
  // alone, never through process state.
  preloads.Begin();
  try {
    pending_ =
        std::async(std::launch::async, [decode = std::exchange(decode_, nullptr), &preloads] {
          struct EndAtExit {
            Preloads& preloads;
            // Runs on a throw as well, so a failed decode still lowers the count.
            ~EndAtExit() { preloads.End(); }
          } end{preloads};
          return decode();
        });
  } catch (...) {
    // No thread started, so nothing else would undo Begin.
    preloads.End();
    throw;
  }
}

bool AudioClip::ready() const {
  if (decode_) return false;
  return !pending_.valid() ||
         pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void AudioClip::Decode() const {
  AudioClipPtr decoded = pending_.valid() ? pending_.get() : std::exchange(decode_, nullptr)();
  if (!decoded) return;
  data_ = decoded->data_;
  frames_ = decoded->frames_;
  frequency_ = decoded->frequency_;
  channels_ = decoded->channels_;
}

// Frees the buffer the output may have uploaded for this clip.
AudioClip::~AudioClip() { AudioOutput::internal::ForgetBuffer(*this); }

float AudioClip::length() const {
  Ready();
  // 22050 frames at 44100 Hz give 0.5 s.
  return frames_ ? float(double(frames_) / frequency_) : 0.f;
}

}  // namespace eng
