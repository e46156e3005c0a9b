/*
 * Checks where laid out text ends up and at what size: alignment, line spacing, truncation, best
 * fit, preferred size and degenerate settings. Most tests lay the same text out twice with one
 * setting changed and compare the two results, so they do not depend on the exact metrics of the
 * font. The test of repeated updates instead keeps one layout alive and watches its revision and
 * shape counters.
 */
#include <gtest/gtest.h>

#include <string>

#include "text_fixture.h"

namespace {

using eng::TextAnchor;

TEST(Placement, NineAlignmentsPlaceTheBlockInTheRectangle) {
  // The order matters: the loop reads the column from i % 3 and the row from i / 3.
  const TextAnchor anchors[] = {
      TextAnchor::UpperLeft,  TextAnchor::UpperCenter,  TextAnchor::UpperRight,
      TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
      TextAnchor::LowerLeft,  TextAnchor::LowerCenter,  TextAnchor::LowerRight,
  };
  eng::TextSettings s = test::Settings(300, 100, 20);
  // The reference uses the default alignment, and the pass with i = 0 confirms that this equals
  // UpperLeft.
  eng::TextLayout top_left = test::Layout("Kick", s);
  float width = top_left.lines()[0].width, free_height = 100 - top_left.blockHeight();
  float top_baseline = top_left.lines()[0].baseline;
  for (int i = 0; i < 9; ++i) {
    s.alignment = anchors[i];
    eng::TextLayout layout = test::Layout("Kick", s);
    const eng::TextLine& line = layout.lines()[0];
    // The share of the free space that goes before the text. MiddleRight is i = 5, so column 1 and
    // row 0.5: the line moves by all of the free width and the block by half of the free height.
    float column = float(i % 3) * 0.5f, row = float(i / 3) * 0.5f;
    EXPECT_NEAR(line.x, (300 - width) * column, 1.f) << i;
    EXPECT_NEAR(line.baseline - top_baseline, free_height * row, 1.f) << i;
    // Alignment must move the glyphs along with their line. The reference line starts at 0, so its
    // glyph position is already relative to the line.
    EXPECT_FLOAT_EQ(layout.glyphs()[0].x - line.x, top_left.glyphs()[0].x) << i;
  }
}

TEST(Placement, LinesOfOneBlockAlignEachOnItsOwn) {
  eng::TextSettings s = test::Settings(300, 100, 20);
  s.alignment = TextAnchor::UpperRight;
  eng::TextLayout layout = test::Layout("a\nlonger line", s);
  ASSERT_EQ(layout.lines().size(), 2u);
  // The two lines differ in width, so both can end at 300 only if each gets its own offset.
  for (const eng::TextLine& line : layout.lines()) EXPECT_NEAR(line.x + line.width, 300, 1.f);
}

TEST(Placement, LineSpacingScalesTheDistanceBetweenBaselines) {
  eng::TextSettings s = test::Settings(300, 300, 20);
  eng::TextLayout single = test::Layout("a\nb", s);
  s.lineSpacing = 2;
  eng::TextLayout twice = test::Layout("a\nb", s);
  float one = single.lines()[1].baseline - single.lines()[0].baseline;
  // Baselines lie further apart than the font size, which the truncation test relies on.
  EXPECT_GT(one, 20);
  EXPECT_NEAR(twice.lines()[1].baseline - twice.lines()[0].baseline, 2 * one, 1.f);
}

TEST(Placement, TruncateLeavesOutLinesBelowTheRectangle) {
  eng::TextSettings s = test::Settings(300, 60, 20);  // room for two lines of 20 pixels
  // Three lines of more than 20 pixels each cannot fit in 60, so the third and those after it are
  // dropped whole.
  eng::TextLayout truncated = test::Layout("1\n2\n3\n4\n5", s);
  EXPECT_EQ(truncated.lines().size(), 2u);
  EXPECT_LE(truncated.blockHeight(), 60);
  s.verticalOverflow = eng::VerticalWrap::Overflow;
  EXPECT_EQ(test::Layout("1\n2\n3\n4\n5", s).lines().size(), 5u);
}

// Laid out at `size` with nothing cut, whether the text stays inside the rectangle.
bool FitsAt(const std::string& text, eng::TextSettings s, int size) {
  // The settings are a copy, so the caller's best fit stays on. It is off here because the search
  // under test must not pick the size for its own check.
  s.bestFit = false;
  s.fontSize = float(size);
  // With truncation the block would be cut to the rectangle and nearly any size would seem to fit.
  s.verticalOverflow = eng::VerticalWrap::Overflow;
  eng::TextLayout layout = test::Layout(text, s);
  for (const eng::TextLine& line : layout.lines())
    if (line.width > s.width) return false;
  return layout.blockHeight() <= s.height;
}

TEST(Placement, BestFitChoosesTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    eng::HorizontalWrap wrap;
  };
  const Case cases[] = {
      {"Go", eng::HorizontalWrap::Wrap},
      {"The ball flies past the target and lands far away in the grass.",
       eng::HorizontalWrap::Wrap},
      {"No wrapping here, so the whole line must fit", eng::HorizontalWrap::Overflow},
  };
  for (const Case& c : cases) {
    // The font size of 99 lies outside the 6 to 60 range, so a layout that ignored best fit would
    // be noticed.
    eng::TextSettings s = test::Settings(200, 60, 99);
    s.bestFit = true;
    s.minSize = 6;
    s.maxSize = 60;
    s.horizontalOverflow = c.wrap;
    eng::TextLayout layout = test::Layout(c.text, s);
    int size = int(layout.fontSize());
    // The result must lie strictly between the bounds. At 60 the text might still fit at 61, and
    // the check of the next size up would prove nothing.
    EXPECT_GT(size, 6) << c.text;
    EXPECT_LT(size, 60) << c.text;
    EXPECT_TRUE(FitsAt(c.text, s, size)) << c.text << " at " << size;
    EXPECT_FALSE(FitsAt(c.text, s, size + 1)) << c.text << " at " << size + 1;
  }
}

TEST(Placement, BestFitStopsAtItsBounds) {
  eng::TextSettings s = test::Settings(400, 400);
  s.bestFit = true;
  s.minSize = 8;
  s.maxSize = 30;
  // The text would fit at a larger size too, so the upper bound decides.
  EXPECT_EQ(test::Layout("ok", s).fontSize(), 30);
  s.width = s.height = 10;
  // Nothing fits ten pixels here, yet the size stays at the minimum and does not shrink further.
  EXPECT_EQ(test::Layout("far too much text for ten pixels", s).fontSize(), 8);
}

TEST(Placement, PreferredSizeIsTheUnwrappedText) {
  // Far too small for the text, which shows that neither wrapping nor truncation affects the
  // preferred size.
  eng::TextSettings s = test::Settings(10, 10, 20);
  eng::TextLayout both = test::Layout("ab\nabcd", s);
  eng::TextLayout wide = test::Layout("abcd", test::Settings(1000, 100, 20));
  // The width is that of the widest line, here the second.
  EXPECT_FLOAT_EQ(both.preferredSize().x, wide.lines()[0].width);
  EXPECT_GT(both.preferredSize().y, 1.5f * wide.blockHeight());
}

TEST(Placement, OnlyWhatChangedIsRedone) {
  // The revision moves when the result changes, the shape count when the text is shaped again. The
  // steps below build on one another, so their order matters.
  eng::TextLayout layout = test::Layout("score 10", test::Settings());
  uint32_t revision = layout.revision(), shapes = layout.shapeCount();

  layout.SetText("score 10");
  layout.SetSettings(test::Settings());
  layout.Update();
  EXPECT_EQ(layout.revision(), revision);

  eng::TextSettings s = test::Settings();
  s.width = 90;
  s.alignment = TextAnchor::MiddleCenter;
  layout.SetSettings(s);
  layout.Update();
  EXPECT_EQ(layout.shapeCount(), shapes);  // placed again, not shaped again
  EXPECT_GT(layout.revision(), revision);

  // New text and a new font style each need shaping, once per update, so the count ends two above
  // where it began.
  layout.SetText("score 11");
  layout.Update();
  EXPECT_EQ(layout.shapeCount(), shapes + 1);
  s.fontStyle = eng::FontStyle::Bold;
  layout.SetSettings(s);
  layout.Update();
  EXPECT_EQ(layout.shapeCount(), shapes + 2);
}

TEST(Placement, EmptyAndDegenerateSettingsGiveNoGlyphs) {
  EXPECT_TRUE(test::Layout("", test::Settings()).glyphs().empty());
  EXPECT_TRUE(test::Layout("x", test::Settings(100, 100, 0)).glyphs().empty());
  EXPECT_TRUE(test::Layout("x", test::Settings(100, 100, -3)).glyphs().empty());
  // No width at all still shows every character, one a line.
  eng::TextSettings s = test::Settings(0, 1000, 16);
  // A line takes at least one character even when that character does not fit.
  EXPECT_EQ(test::Layout("abc", s).lines().size(), 3u);
}

}  // namespace
