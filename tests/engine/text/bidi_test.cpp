#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/text/utf8.h"
#include "text_fixture.h"

namespace {

std::u16string U16(std::string_view s) {
  std::u16string out;
  eng::utf8::AppendUtf16(s, out);
  return out;
}

// The leftmost pen position of the glyphs showing `word` (its first occurrence).
float LeftOf(const eng::TextLayout& layout, std::string_view word) {
  std::u16string w = U16(word);
  size_t at = layout.plainText().find(w);
  EXPECT_NE(at, std::u16string::npos) << word;
  float x = std::numeric_limits<float>::infinity();
  for (const eng::LaidGlyph& g : layout.glyphs())
    if (size_t(g.cluster) >= at && size_t(g.cluster) < at + w.size()) x = std::min(x, g.x);
  return x;
}

// Pen positions of each unit of `word`, in logical order.
std::vector<float> UnitsOf(const eng::TextLayout& layout, std::string_view word) {
  std::u16string w = U16(word);
  size_t at = layout.plainText().find(w);
  std::vector<float> xs;
  for (size_t u = at; u < at + w.size(); ++u)
    for (const eng::LaidGlyph& g : layout.glyphs())
      if (size_t(g.cluster) == u) xs.push_back(g.x);
  return xs;
}

struct Case {
  const char* text;
  std::vector<const char*> visual;  // words from left to right on screen
};

TEST(Bidi, MixedLinesShowTheirRunsInVisualOrder) {
  const Case cases[] = {
      // Right-to-left paragraphs: the first word is rightmost; Latin and digits read left
      // to right inside them.
      {"مرحبا ABC 123 عالم", {"عالم", "ABC", "123", "مرحبا"}},
      {"النتيجة: 250 نقطة", {"نقطة", "250", "النتيجة"}},
      {"שלום 42 עולם", {"עולם", "42", "שלום"}},
      // A left-to-right paragraph with right-to-left words inside.
      {"Hello مرحبا world", {"Hello", "مرحبا", "world"}},
      {"Level 3: שלב שלוש now", {"Level", "3", "שלוש", "שלב", "now"}},
  };
  for (const Case& c : cases) {
    eng::TextLayout layout = test::Layout(c.text, test::Settings(1000, 100, 20));
    ASSERT_EQ(layout.lines().size(), 1u) << c.text;
    EXPECT_EQ(test::MissingGlyphs(layout), 0) << c.text;
    for (size_t i = 1; i < c.visual.size(); ++i)
      EXPECT_LT(LeftOf(layout, c.visual[i - 1]), LeftOf(layout, c.visual[i]))
          << c.text << ": " << c.visual[i - 1] << " before " << c.visual[i];
  }
}

TEST(Bidi, LettersOfRightToLeftWordsRunLeftwardsAndDigitsRightwards) {
  eng::TextLayout layout = test::Layout("שלום 123 עולם", test::Settings(1000, 100, 20));
  std::vector<float> hebrew = UnitsOf(layout, "שלום"), digits = UnitsOf(layout, "123");
  ASSERT_EQ(hebrew.size(), 4u);
  ASSERT_EQ(digits.size(), 3u);
  EXPECT_TRUE(std::is_sorted(hebrew.rbegin(), hebrew.rend()));
  EXPECT_TRUE(std::is_sorted(digits.begin(), digits.end()));
}

TEST(Bidi, EachParagraphTakesTheDirectionOfItsFirstStrongLetter) {
  // The Arabic paragraph's first word sits at the right, the English one's at the left,
  // both with the default left alignment of the block.
  eng::TextLayout layout = test::Layout("مرحبا بك\nHello you", test::Settings(1000, 100, 20));
  ASSERT_EQ(layout.lines().size(), 2u);
  EXPECT_TRUE(layout.lines()[0].rightToLeft);
  EXPECT_FALSE(layout.lines()[1].rightToLeft);
  EXPECT_GT(LeftOf(layout, "مرحبا"), LeftOf(layout, "بك"));
  EXPECT_LT(LeftOf(layout, "Hello"), LeftOf(layout, "you"));
}

TEST(Bidi, ArabicLettersJoinAcrossAColourChange) {
  // The same word with a tag in the middle shapes into the same glyphs.
  eng::TextLayout plain = test::Layout("مرحبا", test::Settings());
  eng::TextLayout tagged = test::Layout("مر<color=red>حبا</color>", test::Settings());
  ASSERT_EQ(plain.glyphs().size(), tagged.glyphs().size());
  for (size_t i = 0; i < plain.glyphs().size(); ++i)
    EXPECT_EQ(plain.glyphs()[i].id, tagged.glyphs()[i].id) << i;
}

}  // namespace
