// The cost of tweening: a frame with 200 running tweens and 10 sequences against an empty
// frame, and making and killing one tween.
// Floor: the tweens add well under 50 microseconds to a frame; a tween is made and killed
// in under 1 microsecond.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "bench_engine.h"

namespace {

namespace Tweens = eng::Tweens;

void StartEngine() {
  bench::StartEngine();
  Tweens::Setup({.tween_capacity = 230, .sequence_capacity = 10});
}

void EmptyFrame(benchmark::State& state) {
  StartEngine();
  for (auto _ : state) eng::Engine::Frame();
  eng::Engine::Shutdown();
}
BENCHMARK(EmptyFrame);

void FrameWith200TweensAnd10Sequences(benchmark::State& state) {
  StartEngine();
  for (int i = 0; i < 200; ++i) {
    auto& t = eng::GameObject::Create("mover")->transform();
    Tweens::Move(t, {5, float(i), 0}, 0.5f + 0.01f * float(i))
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (int i = 0; i < 10; ++i) {
    auto& t = eng::GameObject::Create("pulse")->transform();
    Tweens::NewSequence()
        .Append(Tweens::Scale(t, 1.2f, 0.25f).SetLoops(6, eng::LoopType::Yoyo))
        .Join(Tweens::LocalRotate(t, 10, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([] {})
        .SetLoops(-1)
        .SetUpdate(eng::TweenClock::Unscaled);
  }
  for (auto _ : state) eng::Engine::Frame();
  eng::Engine::Shutdown();
}
BENCHMARK(FrameWith200TweensAnd10Sequences);

void MakeAndKillATween(benchmark::State& state) {
  StartEngine();
  auto& t = eng::GameObject::Create("mover")->transform();
  for (auto _ : state) {
    auto tween = Tweens::MoveX(t, 1, 0.5f).SetEase(eng::Ease::OutBack).OnComplete([] {});
    tween.Kill();
  }
  eng::Engine::Shutdown();
}
BENCHMARK(MakeAndKillATween);

}  // namespace

BENCHMARK_MAIN();
