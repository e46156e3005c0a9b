// Steady renderers kept as pictures: a run of them is laid onto the screen from its picture
// once it has drawn the same for a few frames, lit there when its light drifts, drawn afresh
// when one of them changes, and the frame looks as it does drawn straight, within a few levels
// of rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/light2d.h"
#include "engine/render/scene_renderer.h"
#include "render_fixture.h"

namespace {

class Pictures : public test::RenderTest {
 protected:
  // The frame as it went onto the window (a capture draws the frame again, straight).
  eng::SurfacePtr Drawn() {
    eng::SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    return s;
  }
  // The largest channel difference between this frame as drawn and as drawn straight.
  int DifferenceFromStraight() {
    eng::SurfacePtr drawn = Drawn(), straight = window->CaptureSurface(1);
    int most = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        SDL_Color a = Pixel(drawn.get(), x, y), b = Pixel(straight.get(), x, y);
        most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      }
    return most;
  }
  // Soft-edged art: a disc with a half-clear rim over a clear ground.
  const eng::Sprite* Disc(const char* name, int size, const char* fill) {
    std::string s = std::to_string(size), r = std::to_string(size / 2);
    return eng::Sprites::FromMemory(
        name,
        "<svg xmlns='http://www.w3.org/2000/svg' width='" + s + "' height='" + s +
            "'><circle cx='" + r + "' cy='" + r + "' r='" + r + "' fill='" + fill +
            "' stroke='#ffffff' stroke-opacity='0.5' stroke-width='4'/></svg>",
        {10});
  }
  static const eng::SceneRenderer::Stats& Drew() { return eng::SceneRenderer::lastFrame(); }
};

TEST_F(Pictures, SteadyRunsAreLaidFromTheirPicturesAsTheyWouldBeDrawn) {
  eng::SortingLayers::Set({"Sky", "Background", "Default"});
  AddCamera("Main Camera", {0.1f, 0.2f, 0.3f, 1});
  auto* sky = AddSprite(Solid("sky", 170, 130, "#6080c0"), {});
  sky->set_sortingLayerName("Sky");
  // Moving between the two runs: the first holds the camera's clear, the second is laid over it.
  auto* mover = AddSprite(Disc("mover", 30, "#ff0000"), {-5, 0, 0});
  mover->set_sortingLayerName("Background");
  mover->sortingOrder = -1;
  // Each too small to keep alone, together enough.
  const eng::Sprite* hill = Disc("hill", 60, "#40a040");
  eng::SpriteRenderer* hills[3];
  for (int i = 0; i < 3; ++i) {
    hills[i] = AddSprite(hill, {float(i) * 4 - 4, -2, 0});
    hills[i]->set_sortingLayerName("Background");
    hills[i]->color = {1, 1, 1, 0.8f};
  }
  auto* light = eng::GameObject::Create("light")->AddComponent<eng::Light2D>();
  light->SetTargetSortingLayers({"Background"});
  light->color = {0.9f, 0.8f, 0.7f, 1};
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      mover->transform().Translate({0.3f, 0, 0});
      Frames(1);
    }
  };

  step(10);
  EXPECT_EQ(Drew().pictures, 2);
  EXPECT_EQ(Drew().picturesDrawn, 0);
  EXPECT_LE(DifferenceFromStraight(), 3);

  // The light drifts: the picture is laid lit as it drifts, never drawn again.
  for (int i = 0; i < 5; ++i) {
    light->intensity -= 0.05f;
    step(1);
    EXPECT_EQ(Drew().pictures, 2);
    EXPECT_EQ(Drew().picturesDrawn, 0);
  }
  EXPECT_LE(DifferenceFromStraight(), 3);

  // One of them moves: its run is drawn straight until it has stayed put, then kept again.
  hills[1]->transform().Translate({0, 0.5f, 0});
  step(1);
  EXPECT_EQ(Drew().pictures, 1);
  int drawn = 0;
  for (int i = 0; i < 10; ++i) {
    step(1);
    drawn += Drew().picturesDrawn;
  }
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(Drew().pictures, 2);
  EXPECT_LE(DifferenceFromStraight(), 3);

  // Turned off, everything is drawn straight.
  eng::SceneRenderer::SetKeepsPictures(false);
  step(1);
  EXPECT_EQ(Drew().pictures, 0);
}

TEST_F(Pictures, RunsCoveringLittleOfTheScreenAreDrawnStraight) {
  AddCamera();
  for (int i = 0; i < 4; ++i)
    AddSprite(Solid("small", 20, 20, "#ffffff"), {float(i) * 3 - 4, 0, 0});
  Frames(10);
  EXPECT_EQ(Drew().pictures, 0);
  EXPECT_EQ(Drew().quads, 4);
}

}  // namespace
