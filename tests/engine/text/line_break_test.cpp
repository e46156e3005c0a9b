/*
 * Checks where the layout ends its lines: at spaces, between Thai words, between Chinese
 * characters, inside an overlong word and at line feeds. Each test lays a text out in a narrow
 * rectangle, turns the lines back into strings and joins them, so text lost or doubled at a break
 * shows as a difference from the source. The wrapping tests also hold every line to the
 * rectangle's width.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/text/utf8.h"
#include "text_fixture.h"

namespace {

std::vector<std::string> Lines(const eng::TextLayout& layout) {
  std::vector<std::string> out;
  for (const eng::TextLine& line : layout.lines()) out.push_back(test::LineText(layout, line));
  return out;
}

// Puts the separator between parts only, none before the first or after the last. An empty list
// gives an empty string.
std::string Join(const std::vector<std::string>& parts, const std::string& with) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? with : "") + parts[i];
  return out;
}

// Checks the width each line reports and also where its glyphs start, since a line could report a
// fitting width while its glyphs run past it. The 0.01 absorbs float rounding.
void ExpectWithin(const eng::TextLayout& layout, float width) {
  for (const eng::TextLine& line : layout.lines()) {
    EXPECT_LE(line.width, width + 0.01f) << test::LineText(layout, line);
    // The glyphs end where the line's width says.
    for (int g = line.glyphStart; g < line.glyphEnd; ++g)
      EXPECT_LE(layout.glyphs()[size_t(g)].x, line.x + width + 0.01f);
  }
}

TEST(LineBreak, EnglishWrapsAtSpacesWithinTheWidth) {
  const std::string text =
      "The player drags back from the kick area like a slingshot, and a dotted trajectory "
      "shows the free flight of the ball before it is kicked towards the can.";
  // The height of 1000 leaves room for all lines, so none is cut off and the joined text can be
  // complete.
  eng::TextLayout layout = test::Layout(text, test::Settings(200, 1000, 16));
  std::vector<std::string> lines = Lines(layout);
  ASSERT_GT(lines.size(), 3u);
  ExpectWithin(layout, 200);
  // Joining with one space restores the source only if each break swallowed exactly the space it
  // fell on.
  EXPECT_EQ(Join(lines, " "), text);
  for (const std::string& line : lines) {
    EXPECT_NE(line.front(), ' ');
    EXPECT_NE(line.back(), ' ');
  }
  // Greedy: the next line's first word would not have fitted on the line before.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    // When the next line is a single word, find returns npos and substr takes the whole line,
    // which is that word.
    std::string longer = lines[i] + " " + lines[i + 1].substr(0, lines[i + 1].find(' '));
    EXPECT_GT(test::Layout(longer, test::Settings(1000, 100, 16)).lines()[0].width, 200);
  }
}

TEST(LineBreak, ThaiBreaksBetweenWordsWithoutSpaces) {
  // The expected word boundaries are known only because the text is built from this list; the
  // joined string itself has no mark between words.
  const std::vector<std::string> words = {"ฉัน",  "รัก",  "ภาษา", "ไทย", "มาก", "และ",  "ชอบ", "เล่น",
                                          "เกม", "เตะ", "ลูก",   "บอล", "กับ",  "เพื่อน", "ทุก",  "วัน"};
  std::string text = Join(words, "");
  std::set<size_t> boundaries;  // in UTF-16 units
  size_t at = 0;
  for (const std::string& w : words) {
    std::u16string u;
    eng::utf8::AppendUtf16(w, u);
    // The running sum gives each word's end: the first three words are 3, 3 and 4 units long, so
    // 3, 6 and 10 go in. Line ends are indices into the UTF-16 text, so byte counts would not
    // match.
    boundaries.insert(at += u.size());
  }
  eng::TextLayout layout = test::Layout(text, test::Settings(120, 1000, 16));
  ASSERT_GT(layout.lines().size(), 2u);
  ExpectWithin(layout, 120);
  EXPECT_EQ(Join(Lines(layout), ""), text);
  // The last line is skipped, as it ends with the text and not at a chosen break.
  for (size_t i = 0; i + 1 < layout.lines().size(); ++i)
    EXPECT_TRUE(boundaries.count(size_t(layout.lines()[i].end)))
        << "line " << i << " ends inside a word: " << test::LineText(layout, layout.lines()[i]);
}

TEST(LineBreak, ChineseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
  const std::string text = "我们今天去公园踢罐子，然后一起吃晚饭。明天我们还要再来玩一次！好吗？";
  eng::TextLayout layout = test::Layout(text, test::Settings(100, 1000, 16));
  std::vector<std::string> lines = Lines(layout);
  ASSERT_GT(lines.size(), 3u);
  ExpectWithin(layout, 100);
  EXPECT_EQ(Join(lines, ""), text);
  // rfind with position 0 can match only at the start, so it returns 0 exactly when the line
  // begins with the mark.
  for (const std::string& line : lines)
    for (const char* closing : {"，", "。", "！", "？"})
      EXPECT_NE(line.rfind(closing, 0), 0u) << line;
}

TEST(LineBreak, AWordWiderThanTheLineBreaksBetweenLetters) {
  const std::string word = "Supercalifragilisticexpialidocious";
  eng::TextLayout layout = test::Layout("a " + word, test::Settings(60, 1000, 16));
  std::vector<std::string> lines = Lines(layout);
  ASSERT_GT(lines.size(), 3u);
  ExpectWithin(layout, 60);
  // The break at the space comes first, so the long word starts on a line of its own and does not
  // fill up the rest of this one.
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(Join({lines.begin() + 1, lines.end()}, ""), word);
}

TEST(LineBreak, LineFeedsBreakAndOverflowKeepsLongLines) {
  eng::TextSettings s = test::Settings(50, 1000, 16);
  s.horizontalOverflow = eng::HorizontalWrap::Overflow;
  eng::TextLayout layout = test::Layout("one two three\nfour\n\nfive", s);
  // The empty string is the line between the two consecutive line feeds; it must be kept. The line
  // feeds themselves belong to no line's text.
  EXPECT_EQ(Lines(layout), (std::vector<std::string>{"one two three", "four", "", "five"}));
  EXPECT_GT(layout.lines()[0].width, 50);
}

}  // namespace
