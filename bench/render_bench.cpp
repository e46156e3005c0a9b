// Drawing 300 rotated, tinted sprites at 1280x720 on the software renderer: the engine's path
// (collect, sort, light, batch) against the same triangles sent by raw SDL_RenderGeometry
// calls, one per sprite, from a list made in advance. Both run side by side in one program.
// Floor: the engine's frame costs at most 1.3 times the raw one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"

namespace {

constexpr int kSprites = 300, kWidth = 1280, kHeight = 720;
constexpr double kFloor = 1.3;

// Shared by both benchmarks. The renderer comes from the window and the texture from a sprite;
// neither is released here.
struct Scene {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<SDL_Vertex> raw;  // four corners a sprite, in draw order
};

// Four fill colours and a square shifted by i pixels give eight distinct images for i from 0 to 7.
std::string Art(int i) {
  const char* fills[] = {"#e05050", "#50e070", "#5070e0", "#e0d050"};
  return "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
         "<circle cx='32' cy='32' r='30' fill='" +
         std::string(fills[i % 4]) + "'/><rect x='" + std::to_string(8 + i) +
         "' y='20' width='24' height='24' fill='#fff'/></svg>";
}

// Whichever benchmark runs first pays for the setup; later calls return the same scene. A set
// renderer is the sign that it is built.
Scene& Build() {
  static Scene scene;
  if (scene.renderer) return scene;
  bench::StartEngine(bench::Options(true, kWidth, kHeight));
  eng::Window* window = eng::Window::Open("bench");
  eng::Sprites::SetReferenceHeight(kHeight);
  scene.renderer = window->renderer();

  auto* cam = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
  cam->transform().SetPosition({0, 0, -10});
  cam->orthographicSize = 3.6f;  // 100 pixels a unit
  auto* light = eng::GameObject::Create("light")->AddComponent<eng::Light2D>();
  light->SetTargetSortingLayers({"Default"});
  light->color = {1, 0.9f, 0.8f, 1};
  light->intensity = 0.9f;
  // The light's effect is folded into the vertex colours for the raw path: 0.9 times the light's
  // colour gives 0.9, 0.81, 0.72. Alpha stays 1, so a sprite's own transparency is untouched. A
  // change to the light above must be repeated here.
  eng::Color tint = light->color * eng::Color(0.9f, 0.9f, 0.9f, 1);

  std::vector<const eng::Sprite*> art;
  for (int i = 0; i < 8; ++i) art.push_back(eng::Sprites::FromMemory("art", Art(i)));
  // A fixed seed, so each run of the program draws the same picture.
  std::mt19937 random(3);
  auto uniform = [&](float lo, float hi) {
    return lo + (hi - lo) * float(random() % 10000) / 9999.f;
  };
  for (int i = 0; i < kSprites; ++i) {
    auto* r = eng::GameObject::Create("s")->AddComponent<eng::SpriteRenderer>();
    r->sprite = art[size_t(i) % art.size()];
    // Alpha is mostly below 1, so sprites blend and their overlap costs real work.
    r->color = {uniform(0.5f, 1), uniform(0.5f, 1), uniform(0.5f, 1), uniform(0.6f, 1)};
    eng::Vec3 p{uniform(-6, 6), uniform(-3.3f, 3.3f), 0};
    float degrees = uniform(0, 360);
    r->transform().SetPosition(p);
    r->transform().SetRotation(degrees);

    // The same quad, worked out once.
    float rad = degrees * eng::mathf::kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    eng::Vec2 half = r->sprite->size() * 0.5f;
    SDL_Color c = eng::ToSdlColor(r->color * tint);
    const eng::Sprite& s = *r->sprite;
    // Corners go round from the bottom left in world space, where y points up. The texture
    // coordinates and the indices in RawGeometry follow this order.
    eng::Vec2 local[4] = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    // Texture rows run downwards, so the bottom corners take v1 and the top ones v0.
    SDL_FPoint uv[4] = {{s.u0(), s.v1()}, {s.u1(), s.v1()}, {s.u1(), s.v0()}, {s.u0(), s.v0()}};
    // Rotates each corner about the sprite's centre, then moves it to p.
    for (int k = 0; k < 4; ++k) {
      float wx = p.x + cs * local[k].x - sn * local[k].y,
            wy = p.y + sn * local[k].x + cs * local[k].y;
      // World to pixels for this camera: x -6.4 becomes 0 and 6.4 becomes 1280, while y is
      // flipped, so 3.6 becomes 0 and -3.6 becomes 720. The numbers hold just for this window size
      // and orthographicSize.
      scene.raw.push_back({{(wx + 6.4f) * 100.f, (3.6f - wy) * 100.f}, c, uv[k]});
    }
    scene.texture = s.Texture(scene.renderer);
  }
  return scene;
}

// SDL clears with the current draw colour, so it is set first. Black matches the background handed
// to the engine's Draw.
void Clear(SDL_Renderer* r) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
}

void EngineSprites(benchmark::State& state) {
  Scene& scene = Build();
  for (auto _ : state) {
    eng::SceneRenderer::Draw(scene.renderer, kWidth, kHeight, eng::Color::Black());
    // SDL may queue commands until a flush or a present. Flushing inside the loop makes the
    // drawing itself part of the timed frame, here and in RawGeometry.
    SDL_RenderFlush(scene.renderer);
  }
  // Taken from the last frame drawn, not an average.
  state.counters["draw_calls"] = eng::SceneRenderer::lastFrame().drawCalls;
}
BENCHMARK(EngineSprites)->Unit(benchmark::kMillisecond);

void RawGeometry(benchmark::State& state) {
  Scene& scene = Build();
  // Two triangles that share the diagonal from corner 0 to corner 2.
  const int indices[6] = {0, 1, 2, 2, 3, 0};
  for (auto _ : state) {
    Clear(scene.renderer);
    // Sprite i owns vertices 4i to 4i + 3, so sprite 2 starts at vertex 8.
    for (int i = 0; i < kSprites; ++i)
      SDL_RenderGeometry(scene.renderer, scene.texture, &scene.raw[size_t(i) * 4], 4, indices, 6);
    SDL_RenderFlush(scene.renderer);
  }
}
BENCHMARK(RawGeometry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext("floor", "EngineSprites at most 1.3 x RawGeometry");
  bench::SecondsReporter reporter;
  // Both benchmarks run in this one process and share the scene, so they are compared under like
  // conditions.
  bench::RunInterleaved(argc, argv, reporter);
  double engine = reporter.Median("EngineSprites"), raw = reporter.Median("RawGeometry");
  // A filter may have left one side out; with no ratio to judge, the run passes.
  if (engine == 0 || raw == 0) return 0;
  double ratio = engine / raw;
  std::printf("median a frame: engine %.3f ms, raw %.3f ms, ratio %.3f (floor %.1f) %s\n",
              engine * 1e3, raw * 1e3, ratio, kFloor, ratio <= kFloor ? "ok" : "OVER");
  // 2.6 ms against 2 ms is about 1.3, the limit; anything above it makes the program return 1.
  return ratio <= kFloor ? 0 : 1;
}
