// The game's frames, drawn, at 1280x720 on the software renderer: once its art has been
// rasterised at the sizes it is drawn at and its steady layers kept as pictures, a menu frame
// allocates nothing, and in a round the bot plays a frame's drawing allocates nothing unless
// it made something new to draw. Outside the sanitizer's builds the C allocator's
// allocations count too, the libraries' own temporaries among them.
#include <gtest/gtest.h>
#include <unistd.h>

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
#include "support/alloc_counter.h"

namespace {

// Around the window's drawing: the first runs before the window's own Render, the second
// after it: what the frame's drawing allocated on the main thread (the rasteriser's workers
// draw art for new sizes meanwhile).
struct DrawStart final : eng::EngineSystem {
  long at = 0;
  void Render() override { at = test::ThreadHeapAllocations(); }
};
struct DrawEnd final : eng::EngineSystem {
  const DrawStart* start = nullptr;
  long last = 0;  // the last frame's drawing
  void Render() override { last = test::ThreadHeapAllocations() - start->at; }
};

class GameFrames : public ::testing::Test {
 protected:
  void Start(bool bot) {
    dir_ = std::filesystem::temp_directory_path() /
           ("fieldshot-game-alloc-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    eng::log::SetConsole(false);
    eng::EngineOptions o;
    o.headless = true;
    o.fixed_dt = 0.02;
    o.seed = 7;
    o.seed_set = true;
    o.offline = true;
    o.open_log_file = false;
    o.draw_every_frame = true;
    // Mesa's GL driver allocates inside every frame it draws, which a count cannot tell apart.
    o.renderer = eng::RendererChoice::Software;
    o.clock = eng::Clock::Parse("2026-06-01T12:00");
    o.start_scene = app::kGameSceneName;
    o.data_dir = dir_.string();
    ASSERT_EQ(app::StartProgram(o, "test", [this] { eng::Engine::AddSystem(&start_); }), 0);
    ASSERT_NE(eng::Window::Get(), nullptr);
    bot::BotOptions options;
    options.enabled = bot;
    bot::StartBot(options);
    eng::Engine::Boot();
    end_.start = &start_;
    eng::Engine::AddSystem(&end_);
  }
  void TearDown() override {
    eng::Engine::Shutdown();
    std::filesystem::remove_all(dir_);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }
  static bool InMenu() {
    return GameManager::Instance() && GameManager::Instance()->currentLayout == Scenes::Menu;
  }

  DrawStart start_;
  DrawEnd end_;
  std::filesystem::path dir_;
};

TEST_F(GameFrames, AMenuFrameAllocatesNothingOnceWarm) {
  Start(false);
  for (int i = 0; i < 1000 && !InMenu(); ++i) eng::Engine::Frame();
  ASSERT_TRUE(InMenu());
  Frames(600);
  const long before = test::HeapAllocations();
  Frames(300);  // the play button's pulse included
  EXPECT_EQ(test::HeapAllocations() - before, 0);
  EXPECT_TRUE(InMenu());
  EXPECT_GT(eng::SceneRenderer::lastFrame().pictures, 0);
}

TEST_F(GameFrames, ARoundFrameThatMakesNothingNewAllocatesNothing) {
  Start(true);
  Frames(1500);  // into the round, past its first shots: every kind of art drawn once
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
    EXPECT_EQ(end_.last, 0) << "frame " << eng::Time::frameCount();
  }
  EXPECT_GT(steady, frames * 9 / 10);
  EXPECT_GT(scrolled, 0);
  EXPECT_GT(bot::Stats().shots, 2);
}

}  // namespace
