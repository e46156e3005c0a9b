// The fixed cost of the frame loop: an empty frame, and a frame with 100 updating objects.
// Floor: an empty frame well under 10 microseconds.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "bench_engine.h"

namespace {

struct Spinner : eng::Component {
  float angle = 0;
  void Update() override { transform().SetLocalRotation(angle += 1); }
};

void EmptyFrame(benchmark::State& state) {
  bench::StartEngine();
  for (auto _ : state) eng::Engine::Frame();
  eng::Engine::Shutdown();
}
BENCHMARK(EmptyFrame);

void FrameWithObjects(benchmark::State& state) {
  bench::StartEngine();
  for (int i = 0; i < state.range(0); ++i) eng::GameObject::Create("s")->AddComponent<Spinner>();
  for (auto _ : state) eng::Engine::Frame();
  eng::Engine::Shutdown();
}
BENCHMARK(FrameWithObjects)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
