/*
 * Checks the rich text parser by writing its result back as a compact string, one bracket for each
 * run of equal style, and comparing that with the expected string. A single comparison thus covers
 * the remaining text, the styles and where each style starts and ends.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parse written back out: each run of one style as [flags|text], flags b, i and the
// colour in hex.
std::string Runs(std::u16string_view source, bool rich = true) {
  eng::RichText out;
  eng::ParseRichText(source, rich, out);
  std::string result;
  // The inner loop does the advancing. The style at i equals itself, so each pass takes at least
  // one unit and the loop ends.
  for (size_t i = 0; i < out.text.size();) {
    const eng::RichStyle& s = out.StyleAt(i);
    std::string flags = std::string(s.bold ? "b" : "") + (s.italic ? "i" : "");
    if (s.hasColor) {
      // Eight digits and the terminator fit. The zero padding keeps blue as 0000FFFF.
      char hex[10];
      std::snprintf(hex, sizeof hex, "%08X", s.rgba);
      flags += hex;
    }
    result += "[" + flags + "|";
    // Narrows each unit to a char, so the sources in the table must be plain ASCII.
    for (; i < out.text.size() && out.StyleAt(i) == s; ++i) result += char(out.text[i]);
    result += "]";
  }
  return result;
}

struct Case {
  const char* name;
  std::u16string_view source;
  const char* runs;
};

TEST(RichText, TagsApplyNestAndUnknownOrUnclosedTagsStayText) {
  // A colour without alpha gets FF, so #ff8000 reads back as FF8000FF. Closing an inner colour
  // brings the outer one back, and a tag that is not recognised or has no partner stays in the
  // text as typed.
  const Case cases[] = {
      {"plain", u"kick", "[|kick]"},
      {"bold and italic", u"a<b>b</b><i>c</i>", "[|a][b|b][i|c]"},
      {"nested with colour", u"<b>x<i>y<color=#ff8000>z</color></i></b>",
       "[b|x][bi|y][biFF8000FF|z]"},
      {"hex with alpha", u"<color=#11223380>t</color>", "[11223380|t]"},
      {"named colours", u"<color=red>r</color><color=lightblue>l</color>",
       "[FF0000FF|r][ADD8E6FF|l]"},
      {"colour inside colour", u"<color=red>a<color=blue>b</color>c</color>",
       "[FF0000FF|a][0000FFFF|b][FF0000FF|c]"},
      {"unknown tag", u"<size=20>big</size>", "[|<size=20>big</size>]"},
      {"unknown colour name", u"<color=rainbow>x</color>", "[|<color=rainbow>x</color>]"},
      {"short hex", u"<color=#fff>x</color>", "[|<color=#fff>x</color>]"},
      {"unclosed", u"<b>bold", "[|<b>bold]"},
      {"stray closing tag", u"a</i>b", "[|a</i>b]"},
      {"unclosed inside closed", u"<b>a<i>b</b>", "[b|a<i>b]"},
      {"upper case is not a tag", u"<B>x</B>", "[|<B>x</B>]"},
      {"lone brackets", u"1 < 2 > 0 <", "[|1 < 2 > 0 <]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Runs(c.source), c.runs) << c.name;
}

TEST(RichText, OffLeavesTagsAsText) { EXPECT_EQ(Runs(u"<b>x</b>", false), "[|<b>x</b>]"); }

}  // namespace
