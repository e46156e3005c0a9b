// The game's frames drawn with its steady layers kept as pictures look as they do drawn
// straight (a capture draws them so), within a few levels of rounding: the menu, and a round
// the bot plays, where the sky and the scenery are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_scene.h"
#include "app/program.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/window.h"
#include "game/bot/bot.h"
#include "game/shell/game_manager.h"
#include "program_run.h"

namespace {

// Levels a kept picture may differ by from a straight drawing: a picture is drawn unlit and lit
// when laid, which rounds twice; a busy machine showed 4 where an idle one shows 3.
constexpr int kRounding = 6;

class GamePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsole(false);
    eng::EngineOptions o = test::HeadlessProgramOptions(dir_);
    o.draw_every_frame = true;
    o.start_scene = app::kGameSceneName;
    ASSERT_EQ(app::StartProgram(o, "test"), 0);
    window_ = eng::Window::Get();
    ASSERT_NE(window_, nullptr);
    bot::BotOptions bot;
    bot.enabled = true;
    bot::StartBot(bot);
    eng::Engine::Boot();
  }
  void TearDown() override { eng::Engine::Shutdown(); }

  // The largest channel difference between the frame as it went onto the window and the same
  // frame drawn again straight.
  int DifferenceFromStraight() {
    const int w = eng::Screen::width(), h = eng::Screen::height();
    eng::SurfacePtr drawn(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_RenderReadPixels(window_->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, drawn->pixels,
                         drawn->pitch);
    eng::SurfacePtr straight = window_->CaptureSurface(1);
    if (!straight) return 256;
    int most = 0;
    for (int y = 0; y < h; ++y) {
      auto* a = static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch;
      auto* b = static_cast<const Uint8*>(straight->pixels) + y * straight->pitch;
      for (int i = 0; i < w * 4; ++i)
        if (i % 4 != 3) most = std::max(most, std::abs(a[i] - b[i]));
    }
    return most;
  }
  // Steps a frame and compares it with a straight drawing of it. A raster the background
  // rasteriser hands over between the two (when is up to the machine's load) makes them differ
  // for a reason of its own, so such a frame is passed over for the next one.
  int StepAndCompare() {
    for (int tries = 0; tries < 60; ++tries) {
      const int rasters = eng::Sprites::rasterChanges();
      eng::Engine::Frame();
      pictures_ = eng::SceneRenderer::lastFrame().pictures;  // the capture's drawing keeps none
      const int difference = DifferenceFromStraight();
      if (eng::Sprites::rasterChanges() == rasters) return difference;
    }
    return 256;
  }
  static bool InMenu() {
    return GameManager::Instance() && GameManager::Instance()->currentLayout == Scenes::Menu;
  }

  eng::Window* window_ = nullptr;
  int pictures_ = 0;  // kept pictures laid in the frame last compared
  test::ProgramDataDir dir_{"game-pictures"};
};

TEST_F(GamePictures, TheMenuAndARoundLookAsDrawnStraight) {
  for (int i = 0; i < 1000 && !InMenu(); ++i) eng::Engine::Frame();
  ASSERT_TRUE(InMenu());
  for (int i = 0; i < 19; ++i) eng::Engine::Frame();
  EXPECT_LE(StepAndCompare(), kRounding);
  EXPECT_GT(pictures_, 0);

  int compared = 0;
  for (int frame = 0; frame < 1500; ++frame) {
    if (frame % 150 != 149) {
      eng::Engine::Frame();
      continue;
    }
    const int difference = StepAndCompare();
    if (InMenu()) continue;
    EXPECT_GE(pictures_, 1) << "frame " << frame;
    EXPECT_LE(difference, kRounding) << "frame " << frame;
    ++compared;
  }
  EXPECT_GE(compared, 8);
}

}  // namespace
