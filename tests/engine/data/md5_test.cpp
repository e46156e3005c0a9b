/*
 * Compares Md5Hex with known digests and checks that a NUL does not end the text.
 */
#include "engine/core/md5.h"

#include <gtest/gtest.h>

namespace {

TEST(Md5, DigestsUtf8BytesAsLowercaseHex) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"Привет, мир", "464899b4b50fc966ad2753ca039e7378"},  // multi-byte letters
      {"168", "006f52e9102a8d3be2fe5614f42ba989"},          // leading zero bytes kept
  };
  for (const Case& c : cases) EXPECT_EQ(eng::Md5Hex(c.text), c.digest) << c.text;
}

TEST(Md5, EmbeddedNulIsPartOfTheText) {
  using namespace std::string_view_literals;
  // The sv suffix keeps all three bytes; as a plain C string the first text would end after "a"
  // and both digests would match.
  EXPECT_NE(eng::Md5Hex("a\0b"sv), eng::Md5Hex("a"sv));
}

}  // namespace
