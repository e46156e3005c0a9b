// Quality levels: their range, and the pixels a level gives the sprites' rasters.
#include "engine/render/quality_settings.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

using QualityTest = test::RenderTest;
namespace Quality = eng::QualitySettings;

TEST_F(QualityTest, LevelsRunFromLowToHighAndASwitchIsClampedIntoThem) {
  ASSERT_EQ(Quality::count(), 3);
  EXPECT_EQ(Quality::name(0), "Low");
  EXPECT_EQ(Quality::name(2), "High");
  EXPECT_EQ(Quality::name(-1), "");
  EXPECT_EQ(Quality::name(3), "");
  EXPECT_EQ(Quality::current(), 2);  // a fresh engine draws at the highest
  struct Case {
    int asked, got;
  };
  for (Case c : {Case{-4, 0}, Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{99, 2}}) {
    Quality::SetLevel(c.asked);
    EXPECT_EQ(Quality::current(), c.got) << c.asked;
  }
}

TEST_F(QualityTest, ALowerLevelRasterisesFewerPixelsForTheSameArea) {
  const eng::Sprite* high = Solid("high", 40, 20, "#00ff00");
  Quality::SetLevel(0);
  const eng::Sprite* low = Solid("low", 40, 20, "#00ff00");
  EXPECT_EQ(high->textureRect().w, 40);
  EXPECT_EQ(low->textureRect().w, 20);
  EXPECT_EQ(low->textureRect().h, 10);
  EXPECT_EQ(low->size(), high->size());  // world units do not change

  // Drawn three times as large, its raster for that size has half the pixels too, and still
  // covers the whole area drawn.
  AddCamera();
  AddSprite(low, {})->transform().SetLocalScale({3, 3, 1});  // 120 × 60 pixels on screen
  for (int i = 0; i < 400 && eng::Sprites::rasterChanges() < 2; ++i) {
    eng::Engine::Frame();
    SDL_Delay(1);
  }
  const eng::Sprite::Region region = low->RegionFor(window->renderer(), 120, 60);
  int w = 0, h = 0;
  SDL_QueryTexture(region.texture, nullptr, nullptr, &w, &h);
  EXPECT_FLOAT_EQ((region.u1 - region.u0) * float(w), 60);
  EXPECT_THAT(PixelAt(22, 32), test::Rgb(0, 255, 0));  // near its corners: x 20..140, y 30..90
  EXPECT_THAT(PixelAt(138, 88), test::Rgb(0, 255, 0));

  // A switch without its expensive changes leaves the raster scale for later.
  Quality::SetLevel(2, false);
  EXPECT_FLOAT_EQ(Quality::rasterScale(), 0.5f);
  EXPECT_FLOAT_EQ(Quality::particleBudget(), 1);
  Quality::SetLevel(2);
  EXPECT_FLOAT_EQ(Quality::rasterScale(), 1);
}

}  // namespace
