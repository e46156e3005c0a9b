// Rich-text tags: <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA> and <color=name>, nested and
// closed by </b>, </i> and </color>. A tag that is not known, not well formed or not closed
// stays in the text as it was written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct RichStyle {
  bool bold = false;
  bool italic = false;
  bool hasColor = false;
  uint32_t rgba = 0;  // 0xRRGGBBAA, when hasColor
  constexpr bool operator==(const RichStyle&) const = default;
};

// Text without its tags, and the style of each of its UTF-16 units.
struct RichText {
  std::u16string text;
  std::vector<uint16_t> styleOf;  // per unit, an index into styles
  std::vector<RichStyle> styles;  // styles[0] is the plain style

  const RichStyle& StyleAt(size_t unit) const { return styles[styleOf[unit]]; }
};

// Fills `out` from `source`, applying the tags when `rich`; `out` keeps its capacity.
void ParseRichText(std::u16string_view source, bool rich, RichText& out);

// The colour of a named tag colour (lower case), as 0xRRGGBBAA; false for an unknown name.
bool NamedTagColor(std::u16string_view name, uint32_t* rgba);

}  // namespace eng
