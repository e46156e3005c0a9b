// UI texts drawn and read back: where the ink lands for an alignment, colour tags, outlines,
// best fit, the canvas's scale, and ill-formed UTF-8.
#include "engine/ui/text.h"

#include <gmock/gmock.h>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/outline.h"
#include "ui_fixture.h"

namespace {

struct Ink {
  int count = 0;
  float x = 0, y = 0;  // centre of the inked pixels
  int matching = 0;    // pixels mostly of the channel asked for
};

class TextTest : public test::UiTest {
 protected:
  eng::Text* Label(const char* s, eng::Vec2 size = {140, 40}) {
    auto* t = Node("label", root(), {}, size)->gameObject()->AddComponent<eng::Text>();
    t->text = s;
    t->fontSize = 16;
    return t;
  }
  // Pixels that are not the black background; `channel` (0 red, 1 green, 2 blue) counts those
  // where it is more than twice each other one.
  Ink Measure(int channel = 0) {
    eng::SurfacePtr frame = window->CaptureSurface();
    Ink ink;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        SDL_Color c = Pixel(frame.get(), x, y);
        if (c.r + c.g + c.b < 60) continue;
        ++ink.count;
        ink.x += float(x);
        ink.y += float(y);
        int v[3] = {c.r, c.g, c.b};
        if (v[channel] > 2 * v[(channel + 1) % 3] && v[channel] > 2 * v[(channel + 2) % 3])
          ++ink.matching;
      }
    if (ink.count) ink.x /= float(ink.count), ink.y /= float(ink.count);
    return ink;
  }
};

TEST_F(TextTest, TheAlignmentPlacesTheInkInTheRectangle) {
  eng::Text* t = Label("Kick");
  t->alignment = eng::TextAnchor::UpperLeft;
  Ink left = Measure();
  ASSERT_GT(left.count, 20);
  EXPECT_LT(left.x, 40);  // the rectangle spans x 10..150
  EXPECT_GT(left.y, 60);
  t->alignment = eng::TextAnchor::LowerRight;
  Ink right = Measure();
  EXPECT_GT(right.x, 120);
  EXPECT_LT(right.y, 60);
  EXPECT_NEAR(right.count, left.count, left.count / 10);
}

TEST_F(TextTest, ColourTagsAndOutlinesDrawInTheirColours) {
  eng::Text* t = Label("<color=#ff0000>RED</color>");
  Ink tagged = Measure(0);
  EXPECT_GT(tagged.matching, tagged.count * 9 / 10);

  t->text = "BLUE";
  t->color = {0, 0, 1, 1};
  Ink plain = Measure(2);
  auto* outline = t->gameObject()->AddComponent<eng::Outline>();
  outline->effectColor = {0, 1, 0, 1};
  outline->effectDistance = {1, -1};
  Ink outlined = Measure(1);
  EXPECT_GT(outlined.count, plain.count);
  EXPECT_GT(outlined.matching, 10);
}

TEST_F(TextTest, BestFitShrinksALongTextIntoItsRectangle) {
  eng::Text* t = Label("A sentence far too long for a small box at this size", {100, 30});
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 4;
  t->resizeTextMaxSize = 30;
  Frames(1);
  const eng::TextLayout& layout = t->layout();
  EXPECT_LT(layout.fontSize(), 16);
  EXPECT_GE(layout.fontSize(), 4);
  EXPECT_LE(layout.blockHeight(), 30.01f);
  EXPECT_EQ(layout.lines().back().end, int(layout.plainText().size()));  // nothing cut off
}

TEST_F(TextTest, GlyphsRasteriseAtTheCanvasScale) {
  auto* scaler = canvas->gameObject()->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2;
  eng::Text* t = Label("Hi", {60, 30});
  Ink big = Measure();
  EXPECT_FLOAT_EQ(t->layout().fontSize(), 32);  // 16 canvas units at 2 pixels each
  scaler->scaleFactor = 1;
  Ink small = Measure();
  EXPECT_FLOAT_EQ(t->layout().fontSize(), 16);
  EXPECT_GT(big.count, small.count * 3);
}

TEST_F(TextTest, IllFormedUtf8ShowsReplacementCharacters) {
  eng::Text* t = Label("ok \xC3\x28 \xFF\xFE \xE2\x82 end");
  Ink ink = Measure();
  EXPECT_GT(ink.count, 20);
  int replaced = 0;
  for (char16_t c : t->layout().plainText()) replaced += c == 0xFFFD;
  EXPECT_EQ(replaced, 4);
}

}  // namespace
