// Starting pooled sounds and mixing them on the virtual clock: the cost of a start (with
// the heap allocations it makes, counted here) and of a frame mixing 16 voices with 16
// more sounds playing virtually.
// Floor: a start allocates nothing and takes under 5 microseconds; such a frame under 1 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "support/alloc_counter.h"
#include "bench_engine.h"


namespace {

eng::AudioClipPtr Tone(float seconds) {
  std::vector<float> samples(size_t(seconds * 48000));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(float(i) * 0.05f);
  return eng::AudioClip::Create("tone", samples, 1, 48000);
}

std::vector<eng::AudioSource*> StartEngine(int sources, int voices) {
  eng::AudioOutput::Configure({.voices = voices});
  bench::StartEngine();
  auto clip = Tone(2);
  std::vector<eng::AudioSource*> pool;
  for (int i = 0; i < sources; ++i) {
    pool.push_back(eng::GameObject::Create("sound")->AddComponent<eng::AudioSource>());
    pool.back()->set_clip(clip);
    pool.back()->set_loop(true);
    pool.back()->set_volume(0.02f * float(i % 50));
  }
  return pool;
}

void StartPooledSound(benchmark::State& state) {
  auto pool = StartEngine(8, 4);
  for (int i = 0; i < 40; ++i) pool[size_t(i) % pool.size()]->Play();  // warm up
  eng::Engine::Frame();
  long before = test::Allocations();
  size_t next = 0;
  for (auto _ : state) {
    pool[next]->Play();
    next = (next + 1) % pool.size();
  }
  state.counters["allocations_per_start"] =
      double(test::Allocations() - before) / double(state.iterations());
  eng::Engine::Shutdown();
}
BENCHMARK(StartPooledSound)->Unit(benchmark::kMicrosecond);

void FrameMixingSounds(benchmark::State& state) {
  auto pool = StartEngine(32, 16);
  for (auto* source : pool) source->Play();
  eng::Engine::Frame();
  long before = test::Allocations();
  for (auto _ : state) eng::Engine::Frame();
  state.counters["allocations_per_frame"] =
      double(test::Allocations() - before) / double(state.iterations());
  state.counters["voices_in_use"] = eng::AudioOutput::voicesInUse();
  eng::Engine::Shutdown();
}
BENCHMARK(FrameMixingSounds)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext(
      "floor", "StartPooledSound 0 allocations and under 5 us; FrameMixingSounds under 1 ms");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
