// F11 on a shown window (SDL's offscreen video: no display needed) and in headless runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/render/window.h"
#include "support/engine_fixture.h"

namespace {

class Fullscreen : public test::EngineTest {
 protected:
  void Configure(eng::EngineOptions& o) override {
    o.window = true;
    o.width = 320;
    o.height = 200;
    o.headless = headless;
  }
  void SetUp() override {
    test::EngineTest::SetUp();
    // Software drawing, as headless runs use: no GL library is loaded (and left behind).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    window = eng::Window::Open("test");
    ASSERT_TRUE(window);
  }
  void PressF11() {
    eng::Input::PushKey(SDLK_F11);
    Frames(1);
  }
  bool headless = false;
  eng::Window* window = nullptr;
};

TEST_F(Fullscreen, F11TogglesAndTheScreenFollowsTheWindow) {
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
  PressF11();
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(eng::Screen::width(), desktop.w);
  EXPECT_EQ(eng::Screen::height(), desktop.h);
  // The frame is drawn at the new size.
  eng::SurfacePtr frame = window->CaptureSurface();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->w, desktop.w);
  PressF11();
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(eng::Screen::width(), 320);
  EXPECT_EQ(eng::Screen::height(), 200);
}

class HeadlessFullscreen : public Fullscreen {
 protected:
  void Configure(eng::EngineOptions& o) override {
    headless = true;
    Fullscreen::Configure(o);
  }
};

TEST_F(HeadlessFullscreen, F11DoesNothing) {
  PressF11();
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(eng::Screen::width(), 320);
}

}  // namespace
