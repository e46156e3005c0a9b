/*
 * Checks how UTF-8 bytes become UTF-16 text, first through the decoder alone and then through a
 * whole layout. Broken input must turn into U+FFFD and the sound characters around it must
 * survive.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

#include "text_fixture.h"

namespace {

std::u16string Decode(std::string_view bytes) {
  std::u16string out;
  eng::utf8::AppendUtf16(bytes, out);
  return out;
}

struct Case {
  const char* name;
  // Built from a literal, so the view ends at the first zero byte; a case with a zero inside would
  // need an explicit length.
  std::string_view bytes;
  std::u16string_view expected;
};

TEST(Utf8, IllFormedInputBecomesOneReplacementPerMaximalSubpart) {
  // E2 82 is a valid start of a longer character, so cut short it gives one replacement and the x
  // after it is kept. In E0 80 AF the second byte can never follow the first, so each byte gives
  // its own. CR LF and a lone CR both become one line feed, a tab becomes a space and other
  // controls vanish.
  const Case cases[] = {
      {"well formed in four lengths", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"aé€😀"},
      {"stray continuation bytes",
       "a\x80\xBF"
       "b",
       u"a\uFFFD\uFFFDb"},
      {"lead bytes that never start a character", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut sequence before an ASCII byte", "\xE2\x82x", u"\uFFFDx"},
      {"cut sequence at the end", "ok\xF0\x9F\x98", u"ok\uFFFD"},
      {"line ends and controls",
       "a\r\nb\rc\td\x01\x7F"
       "e",
       u"a\nb\nc de"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.name;
}

TEST(Utf8, InvalidTextLaysOutWithReplacementGlyphs) {
  // Random bytes never crash; each ill-formed piece shows as a drawable U+FFFD.
  std::string bytes;
  uint32_t seed = 7;
  for (int i = 0; i < 4000; ++i) {
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same bytes on every run
    // and a failure can be repeated.
    seed = seed * 1664525u + 1013904223u;
    bytes += char(seed >> 24);
  }
  eng::TextLayout noise = test::Layout(bytes, test::Settings(300, 2000, 16));
  EXPECT_GT(noise.glyphs().size(), 100u);

  // FF can never start a character and C3 is cut short by the y, so each yields one replacement.
  eng::TextLayout layout = test::Layout("x\xFF\xC3y", test::Settings());
  ASSERT_EQ(layout.plainText(), u"x\uFFFD\uFFFDy");
  ASSERT_EQ(layout.glyphs().size(), 4u);
  EXPECT_EQ(test::MissingGlyphs(layout), 0);
}

}  // namespace
