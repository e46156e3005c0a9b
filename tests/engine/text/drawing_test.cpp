/*
 * Draws text blocks through a renderer, reads the pixels back and compares them with the layout,
 * the colours or another drawing. The fixture keeps one text block that each drawing refills, so a
 * test can ask it for the layout behind the latest pixels. The last three tests are about the
 * glyph atlas, which belongs to the renderer and outlives single drawings. Two of them change the
 * page size, a setting shared by all atlases, and must release the atlas around each change and
 * put the size back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "text_fixture.h"

namespace {

// Gives the tests one call that draws a text and returns the picture, and helpers to read single
// pixels from it.
class Drawing : public test::RenderTest {
 protected:
  // Draws `text` with its rectangle's top-left corner at `at`.
  std::vector<uint32_t> Draw(const char* text, eng::TextDrawParams params = {},
                             eng::TextSettings settings = test::Settings(200, 100, 40)) {
    // Text and settings are both replaced on each call, so nothing of the previous text carries
    // over. Clearing comes before drawing, or older ink would count as part of the new text.
    block_.SetText(text);
    block_.SetSettings(settings);
    Clear();
    block_.Draw(renderer_, params);
    return Pixels();
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
    // Pixels are stored row by row, kWidth to a row.
    return pixels[size_t(y) * kWidth + size_t(x)];
  }
  static void ExpectColor(uint32_t pixel, uint32_t rgb, int tolerance = 3) {
    // A pixel holds red, green and blue in its upper three bytes, while `rgb` is 0xRRGGBB, so its
    // shifts are 8 less: red is at bit 24 in one and at 16 in the other. The pixel's lowest byte
    // is not compared.
    for (int shift : {24, 16, 8}) {
      int got = int(pixel >> shift) & 0xFF, want = int(rgb >> (shift - 8)) & 0xFF;
      EXPECT_NEAR(got, want, tolerance) << std::hex << pixel << " vs " << rgb;
    }
  }
  // The middle of the ink of a full block glyph.
  static std::pair<int, int> Middle(const Box& b) { return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}; }

  // Kept after drawing so that tests can read its layout.
  eng::TextBlock block_;
};

TEST_F(Drawing, InkLiesWhereTheLayoutPutsTheText) {
  eng::TextDrawParams p;
  p.transform = eng::PlaceText({30, 20}, {0, 0}, {200, 100});
  Box ink = Lit(Draw("Hello", p));
  const eng::TextLine& line = block_.layout().lines()[0];
  // The line's box is measured from pen positions and the ink starts a little inside it, hence the
  // tolerance of 4 pixels.
  EXPECT_NEAR(ink.x0, 30 + line.x, 4);
  EXPECT_NEAR(ink.x1, 30 + line.x + line.width, 4);
  EXPECT_LT(ink.y0, 20 + line.baseline);
  EXPECT_NEAR(ink.y1, 20 + line.baseline, 1);  // no descenders in "Hello"
}

TEST_F(Drawing, ColourAlphaAndTagColours) {
  struct Case {
    const char* text;
    eng::Color color;
    float alpha;
    uint32_t expected;  // 0xRRGGBB over black
  };
  // The colour's alpha and the draw's alpha multiply: red at 0.5 over black gives about 128, or
  // 0x80. A tag replaces the base colour and does not tint it, as green over a red base stays pure
  // green.
  const Case cases[] = {
      {"█", {1, 1, 1, 1}, 1, 0xFFFFFF},
      {"█", {1, 0, 0, 1}, 0.5f, 0x800000},
      {"█", {0, 0, 1, 0.5f}, 1, 0x000080},
      {"<color=#00ff00>█</color>", {1, 0, 0, 1}, 1, 0x00FF00},
      {"<color=#00ff0080>█</color>", {1, 0, 0, 1}, 1, 0x008000},
      {"<color=yellow>█</color>", {1, 1, 1, 1}, 0.5f, 0x808000},
  };
  for (const Case& c : cases) {
    eng::TextDrawParams p;
    p.color = c.color;
    p.alpha = c.alpha;
    auto pixels = Draw(c.text, p);
    // The full block is solid, so its middle is free of softened edges.
    auto [x, y] = Middle(Lit(pixels));
    ExpectColor(At(pixels, x, y), c.expected);
  }
}

TEST_F(Drawing, OutlineSurroundsTheGlyphsInItsColour) {
  eng::TextDrawParams p;
  p.transform = eng::PlaceText({20, 20}, {0, 0}, {200, 100});
  Box plain = Lit(Draw("█", p));
  p.outline.color = {0, 0, 1, 1};
  p.outline.distance = {3, 3};
  auto pixels = Draw("█", p);
  Box outlined = Lit(pixels);
  // An outline distance of 3 widens the ink by 3 pixels on each side checked.
  EXPECT_EQ(outlined.x0, plain.x0 - 3);
  EXPECT_EQ(outlined.x1, plain.x1 + 3);
  EXPECT_EQ(outlined.y0, plain.y0 - 3);
  // Two pixels left of the plain glyph lies inside the 3 pixel outline.
  ExpectColor(At(pixels, plain.x0 - 2, (plain.y0 + plain.y1) / 2), 0x0000FF);
  // The glyph is drawn over its outline, so its middle keeps the text colour.
  ExpectColor(At(pixels, (plain.x0 + plain.x1) / 2, (plain.y0 + plain.y1) / 2), 0xFFFFFF);
}

TEST_F(Drawing, TransformScalesAndRotatesAboutThePivot) {
  eng::TextSettings s = test::Settings(100, 40, 16);
  s.alignment = eng::TextAnchor::MiddleCenter;
  eng::TextDrawParams p;
  p.transform = eng::PlaceText({160, 100}, {0.5f, 0.5f}, {100, 40});
  Box flat = Lit(Draw("Kick the can", p, s));
  // The text must be clearly wider than tall, or the swapped sides after the turn below would
  // prove little.
  EXPECT_GT(flat.width(), 3 * flat.height());

  p.transform = eng::PlaceText({160, 100}, {0.5f, 0.5f}, {100, 40}, {2, 2});
  Box big = Lit(Draw("Kick the can", p, s));
  EXPECT_NEAR(big.width(), 2 * flat.width(), 4);
  EXPECT_NEAR(big.height(), 2 * flat.height(), 4);
  EXPECT_NEAR((big.x0 + big.x1) / 2, (flat.x0 + flat.x1) / 2, 3);  // grew about the pivot

  s.alignment = eng::TextAnchor::UpperLeft;
  p.transform = eng::PlaceText({160, 100}, {0, 0}, {100, 40}, {1, 1}, 90);
  Box turned = Lit(Draw("Kick the can", p, s));
  // A quarter turn swaps width and height. Pixel rows count downwards, so text that reads upwards
  // from the pivot ends at or above row 100.
  EXPECT_NEAR(turned.height(), flat.width(), 3);
  EXPECT_NEAR(turned.width(), flat.height(), 3);
  // Counter-clockwise: the text now reads upwards from the pivot, right of it.
  EXPECT_LE(turned.y1, 100);
  EXPECT_GE(turned.x0, 160);
}

TEST_F(Drawing, GlyphsAreRasterisedOnce) {
  eng::GlyphAtlas& atlas = eng::GlyphAtlas::For(renderer_);
  eng::TextSettings s = test::Settings(300, 100, 20);
  Draw("Rasterised once", {}, s);
  size_t glyphs = atlas.glyphCount();
  Draw("Rasterised once", {}, s);
  // Other order, same characters: nothing new is needed in the atlas.
  Draw("once Rasterised", {}, s);
  EXPECT_EQ(atlas.glyphCount(), glyphs);
  s.fontSize = 21;
  Draw("Rasterised once", {}, s);
  // Glyphs are kept per size, so size 21 adds its own.
  EXPECT_GT(atlas.glyphCount(), glyphs);
}

TEST_F(Drawing, TextsSpreadOverSmallPagesDrawTheSame) {
  const char* text = "欢迎来到游戏踢罐子吧\nمرحبا بك Kick!";
  eng::TextSettings s = test::Settings(300, 180, 28);
  eng::TextDrawParams p;
  p.outline.color = {1, 0, 0, 1};
  auto one_page = Draw(text, p, s);

  // The old atlas has to go first, so that the next drawing builds one with the small pages.
  eng::GlyphAtlas::Release(renderer_);
  eng::GlyphAtlas::SetPageSize(64);
  auto many_pages = Draw(text, p, s);
  // Makes sure that the text really was spread over several pages.
  EXPECT_GT(eng::GlyphAtlas::For(renderer_).pageCount(), 3);
  eng::GlyphAtlas::Release(renderer_);
  // The page size is static and would otherwise carry over into later tests.
  eng::GlyphAtlas::SetPageSize(1024);
  EXPECT_TRUE(one_page == many_pages);
}

// Draws the same eight frames with large and with tiny pages. The tiny ones force the atlas to
// drop its glyphs and begin again, which must not show in any frame.
TEST_F(Drawing, TextsDrawTheSameAfterTheAtlasStartsOver) {
  const char* first = "欢迎来到游戏踢罐子吧";
  const char* second = "歡迎來到遊戲繁體中文字";
  // Glyphs already in the atlas, then new ones: the atlas starts over in the middle.
  const char* mixed = "欢迎来到游戏新的汉字";
  auto frames = [&](eng::GlyphAtlas* atlas, uint64_t* serial_before) {
    std::vector<std::vector<uint32_t>> out;
    eng::TextSettings s = test::Settings(300, 180, 28);
    out.push_back(Draw(first, {}, s));
    // Eleven characters at five sizes make 55 glyphs, nearly fourteen pages at four a page.
    for (int i = 0; i < 5; ++i) {
      s.fontSize = float(28 + i);
      out.push_back(Draw(second, {}, s));
    }
    // Noted just before the mixed text, so a different serial afterwards means that the atlas
    // started over during the last two drawings.
    if (atlas) *serial_before = atlas->serial();
    s.fontSize = 28;
    out.push_back(Draw(mixed, {}, s));
    out.push_back(Draw(first, {}, s));
    return out;
  };
  auto roomy = frames(nullptr, nullptr);

  eng::GlyphAtlas::Release(renderer_);
  eng::GlyphAtlas::SetPageSize(64);  // four glyphs a page: the second text fills it up
  // Taken after the Release above and last used before the one below, since the reference belongs
  // to this atlas only.
  eng::GlyphAtlas& atlas = eng::GlyphAtlas::For(renderer_);
  uint64_t serial = 0;
  auto cramped = frames(&atlas, &serial);
  EXPECT_NE(atlas.serial(), serial);
  EXPECT_LE(atlas.pageCount(), eng::GlyphAtlas::kMaxPages);
  eng::GlyphAtlas::Release(renderer_);
  eng::GlyphAtlas::SetPageSize(1024);
  ASSERT_EQ(roomy.size(), cramped.size());
  for (size_t i = 0; i < roomy.size(); ++i) EXPECT_TRUE(roomy[i] == cramped[i]) << "frame " << i;
}

}  // namespace
