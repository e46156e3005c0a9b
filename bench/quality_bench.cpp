// A frame at each graphics quality level on the software renderer at 1280x720: 200 SVG
// sprites drawn at twice their authored size over a rain of up to 4000 particles, the whole
// frame timed (logic, particles, drawing). Floor: Low costs at most 0.8 times High.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"

namespace {

constexpr int kSprites = 200, kWidth = 1280, kHeight = 720;
constexpr double kFloor = 0.8;

// Fill colours repeat after four, but the white square moves a pixel with each i, so the eight
// images all differ.
std::string Art(int i) {
  const char* fills[] = {"#e05050", "#50e070", "#5070e0", "#e0d050"};
  return "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
         "<circle cx='32' cy='32' r='30' fill='" +
         std::string(fills[i % 4]) + "'/><rect x='" + std::to_string(8 + i) +
         "' y='20' width='24' height='24' fill='#fff'/></svg>";
}

// The static flag makes the scene once for the whole program. The benchmark runs for all three
// levels share it, so they draw the same sprites.
void Build() {
  static bool built = false;
  if (built) return;
  built = true;
  bench::StartEngine(bench::Options(true, kWidth, kHeight));
  eng::Window::Open("bench");
  eng::Sprites::SetReferenceHeight(kHeight);
  auto* cam = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
  cam->transform().SetPosition({0, 0, -10});
  // Half the view's height: 7.2 units over 720 pixels. The view is therefore 12.8 units wide.
  cam->orthographicSize = 3.6f;  // 100 pixels a unit

  std::vector<const eng::Sprite*> art;
  for (int i = 0; i < 8; ++i) art.push_back(eng::Sprites::FromMemory("art", Art(i)));
  // A fixed seed gives the same layout in each run of the program, which keeps timings comparable.
  std::mt19937 random(3);
  auto uniform = [&](float lo, float hi) {
    // Dividing by 9999 lets the result reach both ends of the range.
    return lo + (hi - lo) * float(random() % 10000) / 9999.f;
  };
  for (int i = 0; i < kSprites; ++i) {
    auto* r = eng::GameObject::Create("s")->AddComponent<eng::SpriteRenderer>();
    r->sprite = art[size_t(i) % art.size()];
    r->transform().SetPosition({uniform(-6, 6), uniform(-3.3f, 3.3f), 0});
    r->transform().SetLocalScale({2, 2, 1});
  }

  auto* rain = eng::GameObject::Create("rain")->AddComponent<eng::ParticleSystem>();
  rain->transform().SetPosition({0, 4, 0});
  // At speed 4 a drop covers 8 units in its 2 s, enough to cross the 7.2 units of the view from
  // its start at y 4, above the top edge at 3.6.
  rain->main.startLifetime = 2;
  rain->main.startSpeed = 4;
  rain->main.startSize = 1;
  // 2000 drops a second living 2 s make 4000, so the rate fills the limit exactly.
  rain->main.maxParticles = 4000;
  rain->emission.rateOverTime = 2000;
  rain->shape.type = eng::ParticleShapeType::Box;
  // Slightly wider than the view's 12.8 units, so the rain reaches both sides.
  rain->shape.boxSize = {13, 0};
  rain->shape.angle = -90;
  rain->renderer()->sprite =
      eng::Sprites::FromMemory("drop",
                               "<svg xmlns='http://www.w3.org/2000/svg' width='6' height='24'>"
                               "<rect width='6' height='24' fill='#9cf'/></svg>");
  for (int i = 0; i < 150; ++i) eng::Engine::Frame();  // rasters made, the rain at its fill
}

// Build must come first, as it starts the engine that the level is set on. The frames before the
// timed loop let the change of level settle, so its one-time costs stay out of the timing.
void Frame(benchmark::State& state) {
  Build();
  eng::QualitySettings::SetLevel(int(state.range(0)));
  for (int i = 0; i < 150; ++i) eng::Engine::Frame();  // rasters and the rain at this level
  for (auto _ : state) eng::Engine::Frame();
  state.SetLabel(std::string(eng::QualitySettings::name(int(state.range(0)))));
}
// Main relies on this numbering: 0 is Low, 1 Medium and 2 High.
BENCHMARK(Frame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext("floor", "Frame/0 (Low) at most 0.8 x Frame/2 (High)");
  bench::SecondsReporter reporter;
  bench::RunInterleaved(argc, argv, reporter);
  double low = reporter.Median("Frame/0"), medium = reporter.Median("Frame/1"),
         high = reporter.Median("Frame/2");
  // Without both ends there is no ratio to judge, so a filtered run passes. Medium is just printed
  // and never decides.
  if (low == 0 || high == 0) return 0;
  double ratio = low / high;
  std::printf(
      "median a frame: Low %.2f ms, Medium %.2f ms, High %.2f ms; Low/High %.2f (floor %.1f) %s\n",
      low * 1e3, medium * 1e3, high * 1e3, ratio, kFloor, ratio <= kFloor ? "ok" : "OVER");
  // 8 ms at Low against 10 ms at High gives 0.8, which still passes.
  return ratio <= kFloor ? 0 : 1;
}
