/*
 * Converts between UTF-8, code points and UTF-16. AppendUtf16 decodes through Next and tidies line
 * ends and control characters on the way, while Append encodes a single code point.
 */
#include "engine/text/utf8.h"

namespace eng::utf8 {

// Needs `i < text.size()` and moves `i` by at least one byte, so loops over it end.
char32_t Next(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int trail;
  char32_t cp;
  // The allowed range of the first trail byte rules out overlongs, surrogates and > U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return kReplacement;
  }
  // The narrowed range holds for the first trail byte only. E2 82 AC builds 0x2, 0x82, then
  // 0x20AC. An unfitting byte is not consumed: E2 41 gives the replacement, then "A".
  for (int k = 0; k < trail; ++k, lo = 0x80, hi = 0xBF) {
    if (i >= text.size() || byte(i) < lo || byte(i) > hi) return kReplacement;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

void AppendUtf16(std::string_view text, std::u16string& out) {
  for (size_t i = 0; i < text.size();) {
    char32_t c = Next(text, i);
    if (c == '\r') {
      // CR LF counts as one line end, a lone CR as another.
      if (i < text.size() && text[i] == '\n') ++i;
      c = '\n';
    }
    if (c == '\t') c = ' ';
    if ((c < 0x20 && c != '\n') || (c >= 0x7F && c < 0xA0)) continue;
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
}

// Expects a valid code point; U+00E9 becomes C3 A9.
void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace eng::utf8
