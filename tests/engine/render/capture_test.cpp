// Screen capture to PNG, at the screen size and larger.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

using Capture = test::RenderTest;

// IMG_Load returns null for a missing or unreadable file, which the callers' assertions catch
// before using the surface.
eng::SurfacePtr LoadPng(const std::string& path) { return eng::SurfacePtr(IMG_Load(path.c_str())); }

TEST_F(Capture, AtTwiceTheScreenSizeTheImageIsTwiceAsLarge) {
  AddCamera("Main Camera", {0, 0, 1, 1});
  AddSprite(Solid("red", 20, 20, "#ff0000"), {2, 0, 0});  // x 90..110, y 50..70
  std::string path = dataDir() + "/shot2.png";
  ASSERT_TRUE(window->CaptureNow(path, 2));
  eng::SurfacePtr shot = LoadPng(path);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->w, 2 * kWidth);
  EXPECT_EQ(shot->h, 2 * kHeight);
  // The loaded surface may have another pixel layout, so it is brought to a known one before
  // single pixels are read.
  eng::SurfacePtr rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
  // Halved, these are screen points (100, 60), the middle of the sprite, and (85, 60), left of its
  // edge at 90, where the blue background shows.
  EXPECT_THAT(Pixel(rgba.get(), 200, 120), test::Rgb(255, 0, 0));
  EXPECT_THAT(Pixel(rgba.get(), 170, 120), test::Rgb(0, 0, 255));
}

TEST_F(Capture, ARequestedCaptureIsWrittenWithTheNextFrame) {
  AddCamera("Main Camera", {0, 1, 0, 1});
  std::string one = dataDir() + "/shot1.png", three = dataDir() + "/shot3.png";
  window->RequestCapture(one);
  Frames(1);
  window->RequestCapture(three, 3);
  Frames(1);
  eng::SurfacePtr a = LoadPng(one), b = LoadPng(three);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->w, kWidth);
  EXPECT_EQ(b->h, 3 * kHeight);
  // A folder that does not exist makes the capture return false and log exactly one error naming
  // the path.
  EXPECT_FALSE(window->CaptureNow("/nonexistent-folder/x.png"));
  EXPECT_EQ(Logged(eng::log::Level::Error, "/nonexistent-folder/x.png"), 1);
}

}  // namespace
