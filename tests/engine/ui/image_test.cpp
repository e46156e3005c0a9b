// Images read back from pixels: plain, sliced, filled in each method, native size, kept
// proportions, and a missing sprite.
#include <gmock/gmock.h>

#include "ui_fixture.h"

namespace {

using eng::FillMethod;
using eng::Vec2;
using test::Rgb;
using ImageTest = test::UiTest;

// 30 x 30 sprite pixels: blue middle, green edges and red corners, each border 10 wide.
std::string NineSliceSvg() {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='30'>"
         "<rect width='30' height='30' fill='#ff0000'/>"
         "<rect x='10' width='10' height='30' fill='#00ff00'/>"
         "<rect y='10' width='30' height='10' fill='#00ff00'/>"
         "<rect x='10' y='10' width='10' height='10' fill='#0000ff'/></svg>";
}

TEST_F(ImageTest, APlainImageCoversItsRectangleInItsColour) {
  Box("box", root(), {0, 0}, {40, 20}, {1, 0, 0, 1});
  EXPECT_THAT(PixelAt(80, 60), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(61, 51), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(58, 60), Rgb(0, 0, 0));
  EXPECT_THAT(PixelAt(80, 72), Rgb(0, 0, 0));
}

TEST_F(ImageTest, ASlicedImageKeepsItsBordersAndStretchesItsMiddle) {
  auto* img = Box("panel", root(), {0, 0}, {100, 60});  // x 30..130, y 30..90
  img->sprite = eng::Sprites::FromMemory("nine", NineSliceSvg());
  img->type = eng::ImageType::Sliced;
  img->border = {10, 10, 10, 10};
  EXPECT_THAT(PixelAt(34, 34), Rgb(255, 0, 0));  // corners stay 10 wide
  EXPECT_THAT(PixelAt(125, 85), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(34, 60), Rgb(0, 255, 0));  // left edge, stretched along y
  EXPECT_THAT(PixelAt(80, 86), Rgb(0, 255, 0));  // top edge, stretched along x
  EXPECT_THAT(PixelAt(45, 60), Rgb(0, 0, 255));  // the middle starts 10 in
  EXPECT_THAT(PixelAt(115, 45), Rgb(0, 0, 255));
  img->fillCenter = false;
  EXPECT_THAT(PixelAt(80, 60), Rgb(0, 0, 0));
  // Squeezed below its borders, the borders shrink together.
  img->rectTransform()->set_sizeDelta({10, 10});  // x 75..85
  EXPECT_THAT(PixelAt(76, 56), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(84, 64), Rgb(255, 0, 0));
}

struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  std::vector<Vec2> filled, empty;  // points as fractions of the rectangle
};

TEST_F(ImageTest, FilledImagesShowTheirAmountFromTheirOrigin) {
  using eng::Origin180, eng::Origin360, eng::Origin90;
  const FillCase cases[] = {
      {"left half",
       FillMethod::Horizontal,
       0,
       true,
       0.5f,
       {{.1f, .5f}, {.45f, .9f}},
       {{.55f, .5f}}},
      {"right quarter", FillMethod::Horizontal, 1, true, 0.25f, {{.9f, .5f}}, {{.7f, .5f}}},
      {"bottom quarter", FillMethod::Vertical, 0, true, 0.25f, {{.5f, .1f}}, {{.5f, .3f}}},
      {"top half", FillMethod::Vertical, 1, true, 0.5f, {{.5f, .9f}}, {{.5f, .4f}}},
      // From the bottom, a quarter turn clockwise covers the lower-left quarter.
      {"360 bottom clockwise",
       FillMethod::Radial360,
       int(Origin360::Bottom),
       true,
       0.25f,
       {{.2f, .3f}, {.45f, .1f}},
       {{.8f, .3f}, {.2f, .8f}, {.8f, .8f}}},
      {"360 top counter-clockwise",
       FillMethod::Radial360,
       int(Origin360::Top),
       false,
       0.5f,
       {{.2f, .8f}, {.2f, .2f}},
       {{.8f, .8f}, {.8f, .2f}}},
      // About the lower-left corner, counter-clockwise from the bottom edge: up to 45 degrees.
      {"90 bottom-left counter-clockwise",
       FillMethod::Radial90,
       int(Origin90::BottomLeft),
       false,
       0.5f,
       {{.8f, .2f}},
       {{.2f, .8f}}},
      {"90 bottom-left clockwise",
       FillMethod::Radial90,
       int(Origin90::BottomLeft),
       true,
       0.5f,
       {{.2f, .8f}},
       {{.8f, .2f}}},
      // About the bottom edge's middle, clockwise from the left: the upper-left quarter.
      {"180 bottom clockwise",
       FillMethod::Radial180,
       int(Origin180::Bottom),
       true,
       0.5f,
       {{.2f, .5f}, {.3f, .9f}},
       {{.8f, .5f}, {.7f, .9f}}},
      {"nothing", FillMethod::Radial360, 0, true, 0, {}, {{.5f, .5f}, {.2f, .2f}}},
      {"everything", FillMethod::Radial360, 0, true, 1, {{.1f, .1f}, {.9f, .9f}, {.5f, .05f}}, {}},
  };
  auto* img = Box("gauge", root(), {0, 0}, {100, 100}, {1, 1, 0, 1});  // x 30..130, y 10..110
  img->type = eng::ImageType::Filled;
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    eng::SurfacePtr frame = window->CaptureSurface();
    auto at = [&](Vec2 f) { return Pixel(frame.get(), int(30 + f.x * 100), int(10 + f.y * 100)); };
    for (Vec2 f : c.filled) EXPECT_THAT(at(f), Rgb(255, 255, 0)) << f.x << ", " << f.y;
    for (Vec2 f : c.empty) EXPECT_THAT(at(f), Rgb(0, 0, 0)) << f.x << ", " << f.y;
  }
}

TEST_F(ImageTest, NativeSizeAndKeptProportionsFollowTheSprite) {
  auto* img = Box("icon", root(), {0, 0}, {100, 100}, {0, 1, 0, 1});
  img->sprite = eng::Sprites::FromMemory("wide", test::SolidSvg(40, 20, "#ffffff"));
  img->preserveAspect = true;  // drawn 100 x 50 in the middle: y 35..85
  EXPECT_THAT(PixelAt(80, 40), Rgb(0, 255, 0));
  EXPECT_THAT(PixelAt(80, 25), Rgb(0, 0, 0));
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->sizeDelta(), (Vec2{40, 20}));
}

TEST_F(ImageTest, AMissingSpriteShowsThePlaceholder) {
  auto* img = Box("icon", root(), {0, 0}, {40, 40});
  img->sprite = eng::Sprites::Load("art/ui/no_such_button.svg");
  ASSERT_NE(img->sprite, nullptr);
  EXPECT_TRUE(img->sprite->isPlaceholder());
  eng::SurfacePtr frame = window->CaptureSurface();
  int lit = 0;
  for (int y = 42; y < 78; y += 2)
    for (int x = 62; x < 98; x += 2) lit += Pixel(frame.get(), x, y).r > 0;
  EXPECT_GT(lit, 50);
  EXPECT_EQ(Logged(eng::log::Level::Error, "no_such_button"), 1);
}

}  // namespace
