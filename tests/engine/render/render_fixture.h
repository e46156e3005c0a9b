// A headless engine with a hidden window on the software renderer, a small screen, its own
// assets folder for the images a test writes, and helpers to read back drawn pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "support/engine_fixture.h"

namespace test {

// A solid rectangle, authored at w × h pixels.
inline std::string SolidSvg(int w, int h, const char* fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>";
}

// A w × h PNG whose left half is `left` and right half `right` (RGBA bytes).
inline std::string TwoColourPng(int w, int h, SDL_Color left, SDL_Color right) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      SDL_Color c = x < w / 2 ? left : right;
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  static int n = 0;
  auto path = std::filesystem::temp_directory_path() /
              ("fieldshot-png-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".png");
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  std::string out;
  out.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(path);
  return out;
}

class RenderTest : public EngineTest {
 protected:
  static constexpr int kWidth = 160, kHeight = 120;

  void Configure(eng::EngineOptions& o) override {
    o.window = true;
    o.headless = true;
    o.width = kWidth;
    o.height = kHeight;
    o.draw_every_frame = true;  // these tests look at what each frame drew
  }
  // Every engine run, the first and each NextRun, has its window and assets folder.
  void Started() override {
    window = eng::Window::Open("render test");
    ASSERT_NE(window, nullptr);
    assets = dataDir() + "/assets";
    std::filesystem::create_directories(assets);
    eng::Paths::SetAssetsPath(assets);
    eng::Sprites::SetReferenceHeight(kHeight);  // SVG pixels land one to one
  }

  void WriteAsset(const std::string& relative, const std::string& bytes) {
    auto path = std::filesystem::path(assets) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // A camera showing 16 × 12 world units around the origin: 10 pixels a unit.
  eng::Camera* AddCamera(const char* name = "Main Camera", eng::Color background = {0, 0, 0, 1}) {
    auto* go = eng::GameObject::Create(name);
    go->transform().SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<eng::Camera>();
    cam->orthographicSize = 6;
    cam->backgroundColor = background;
    return cam;
  }

  // A solid w × h pixel sprite at 10 pixels a unit: on screen as many pixels as authored.
  static const eng::Sprite* Solid(const char* name, int w, int h, const char* fill) {
    return eng::Sprites::FromMemory(name, SolidSvg(w, h, fill), {10});
  }

  eng::SpriteRenderer* AddSprite(const eng::Sprite* sprite, eng::Vec3 position,
                                 const char* name = "sprite") {
    auto* go = eng::GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* r = go->AddComponent<eng::SpriteRenderer>();
    r->sprite = sprite;
    return r;
  }

  // Draws the current state and returns the pixel at screen point (x, y), origin bottom left.
  SDL_Color PixelAt(int x, int y) {
    eng::SurfacePtr frame = window->CaptureSurface(1);
    if (!frame) return {0, 0, 0, 0};
    return Pixel(frame.get(), x, y);
  }
  static SDL_Color Pixel(const SDL_Surface* s, int x, int y) {
    auto* p = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  eng::Window* window = nullptr;
  std::string assets;
};

// Channels within 3 of the expected ones (colour modulation rounds).
MATCHER_P3(Rgb, r, g, b, "") {
  return std::abs(arg.r - r) <= 3 && std::abs(arg.g - g) <= 3 && std::abs(arg.b - b) <= 3;
}

}  // namespace test
