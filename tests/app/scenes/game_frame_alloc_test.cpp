// The game's frames, drawn, at 1280x720 on each renderer: once its art has been rasterised at
// the sizes it is drawn at and its steady layers kept as pictures, a menu frame allocates
// nothing, and in a round the bot plays a frame's drawing allocates nothing unless it made
// something new to draw. Outside the sanitizer's builds the C allocator's allocations count
// too, the libraries' own temporaries among them.
//
// On the accelerated renderer the GL driver's own allocations are counted apart: Mesa's CPU
// rasteriser allocates in every frame it draws, whatever it is given (a fence for each batch of
// work it bins, its binning memory past the first block, the shaded vertices of each draw),
// so everything but the driver is held to nothing and the driver to a few dozen a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/game_scene.h"
#include "app/program.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/window.h"
#include "engine/text/text_block.h"
#include "game/bot/bot.h"
#include "game/shell/game_manager.h"
#include "program_run.h"
#include "support/alloc_counter.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using test::Frames;

// A GL driver keeps allocations past its unload at shutdown that the leak checker cannot
// attribute: what this thread allocates while paused goes unchecked.
void PauseLeakChecks(bool pause) {
#if defined(__SANITIZE_ADDRESS__)
  pause ? __lsan_disable() : __lsan_enable();
#else
  (void)pause;
#endif
}

// Allocations but the GL driver's, and the driver's: so far, on every thread or on this one.
struct Count {
  long others = 0, driver = 0;
  static Count All() {
    return {test::HeapAllocations() - test::DriverAllocations(), test::DriverAllocations()};
  }
  static Count Thread() {
    return {test::ThreadHeapAllocations() - test::ThreadDriverAllocations(),
            test::ThreadDriverAllocations()};
  }
  Count operator-(const Count& o) const { return {others - o.others, driver - o.driver}; }
};

// The most the GL driver may allocate in a frame: about 13 in the menu, 40 to 70 in a round (its
// binning memory grows with the pixels drawn and with how its threads split the work, and each
// draw call costs one). A draw call for each sprite would make hundreds.
constexpr long kMostDriverAllocations = 128;

// Around the window's drawing: the first runs before the window's own Render, the second
// after it: what the frame's drawing allocated on the main thread (the rasteriser's workers
// draw art for new sizes meanwhile).
struct DrawStart final : eng::EngineSystem {
  Count at;
  void Render() override { at = Count::Thread(); }
};
struct DrawEnd final : eng::EngineSystem {
  const DrawStart* start = nullptr;
  Count last;  // the last frame's drawing
  void Render() override { last = Count::Thread() - start->at; }
};

class GameFrames : public ::testing::TestWithParam<eng::RendererChoice> {
 protected:
  // False where the renderer asked for cannot draw here.
  bool Start(bool bot) {
    const bool gpu = GetParam() == eng::RendererChoice::Gpu;
    if (gpu) PauseLeakChecks(true);  // to the test's end
    eng::log::SetConsole(false);
    eng::EngineOptions o = test::HeadlessProgramOptions(dir_);
    o.draw_every_frame = true;
    o.renderer = GetParam();
    o.start_scene = app::kGameSceneName;
    const int started = app::StartProgram(o, "test", [this] { eng::Engine::AddSystem(&start_); });
    if (gpu && started != 0) return false;
    EXPECT_EQ(started, 0);
    if (started != 0 || !eng::Window::Get()) return false;
    EXPECT_EQ(eng::Window::Get()->accelerated(), gpu);
    bot::BotOptions options;
    options.enabled = bot;
    bot::StartBot(options);
    eng::Engine::Boot();
    end_.start = &start_;
    eng::Engine::AddSystem(&end_);
    return true;
  }
  // Once a frame has been drawn: where the driver's code lies.
  static void FindDriver() {
    if (GetParam() == eng::RendererChoice::Gpu && test::kCountsCAllocations) {
      ASSERT_TRUE(test::FindDriverCode()) << "the accelerated renderer's GL driver is not loaded";
    }
  }
  void TearDown() override {
    test::ForgetDriverCode();
    eng::Engine::Shutdown();
    if (GetParam() == eng::RendererChoice::Gpu) PauseLeakChecks(false);
  }
  static bool InMenu() {
    return GameManager::Instance() && GameManager::Instance()->currentLayout == Scenes::Menu;
  }

  DrawStart start_;
  DrawEnd end_;
  test::ProgramDataDir dir_{"game-alloc"};
};

constexpr const char* kNoGpu = "no accelerated renderer on this system (no EGL device)";

TEST_P(GameFrames, AMenuFrameAllocatesNothingOnceWarm) {
  if (!Start(false)) GTEST_SKIP() << kNoGpu;
  for (int i = 0; i < 1000 && !InMenu(); ++i) eng::Engine::Frame();
  ASSERT_TRUE(InMenu());
  Frames(600);
  FindDriver();
  long most_driver = 0;
  const Count before = Count::All();
  for (int i = 0; i < 300; ++i) {  // the play button's pulse included
    eng::Engine::Frame();
    most_driver = std::max(most_driver, end_.last.driver);
  }
  const Count made = Count::All() - before;
  EXPECT_EQ(made.others, 0);
  EXPECT_LE(most_driver, kMostDriverAllocations);
  RecordProperty("driver_allocations_per_frame", std::to_string(made.driver / 300));
  EXPECT_TRUE(InMenu());
  EXPECT_GT(eng::SceneRenderer::lastFrame().pictures, 0);
}

TEST_P(GameFrames, ARoundFrameThatMakesNothingNewAllocatesNothing) {
  if (!Start(true)) GTEST_SKIP() << kNoGpu;
  Frames(1500);  // into the round, past its first shots: every kind of art drawn once
  FindDriver();
  int frames = 0, steady = 0, scrolled = 0;
  for (; frames < 1500; ++frames) {
    const int rasters = eng::Sprites::rasterChanges(), texts = eng::TextBlock::quadsBuilt();
    eng::Engine::Frame();
    // A frame that makes something new to draw may allocate: a picture, a raster for a new
    // size, a text's glyphs.
    const eng::SceneRenderer::Stats& drawn = eng::SceneRenderer::lastFrame();
    if (drawn.picturesDrawn > 0 || eng::Sprites::rasterChanges() != rasters ||
        eng::TextBlock::quadsBuilt() != texts)
      continue;
    ++steady;
    if (drawn.pictures < 2) ++scrolled;  // the scenery drawn as it moves
    EXPECT_EQ(end_.last.others, 0) << "frame " << eng::Time::frameCount();
    EXPECT_LE(end_.last.driver, kMostDriverAllocations) << "frame " << eng::Time::frameCount();
  }
  EXPECT_GT(steady, frames * 9 / 10);
  EXPECT_GT(scrolled, 0);
  EXPECT_GT(bot::Stats().shots, 2);
}

INSTANTIATE_TEST_SUITE_P(Renderers, GameFrames,
                         ::testing::Values(eng::RendererChoice::Software, eng::RendererChoice::Gpu),
                         [](const auto& info) {
                           return info.param == eng::RendererChoice::Gpu ? "Gpu" : "Software";
                         });

}  // namespace
