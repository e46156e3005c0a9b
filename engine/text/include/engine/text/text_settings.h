// How a text is laid out in its rectangle: font, size, style, alignment, spacing, wrapping,
// best fit and rich text. Sizes are in pixels, or in whatever unit the caller draws with.
#pragma once

#include "engine/text/font_chain.h"

namespace eng {

// Where the block of lines sits in the rectangle.
enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Wrap: lines break to stay within the width. Overflow: lines break only at line feeds.
enum class HorizontalWrap : uint8_t { Wrap, Overflow };
// Truncate: lines below the rectangle's bottom are left out. Overflow: all lines show.
enum class VerticalWrap : uint8_t { Truncate, Overflow };

struct TextSettings {
  const FontChain* font = nullptr;  // null: FontChain::Default()
  float fontSize = 14;              // the em size
  FontStyle fontStyle = FontStyle::Normal;
  float width = 160, height = 30;  // the rectangle
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;  // times the font's line height
  bool richText = true;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  // Best fit ignores fontSize: the largest whole size from minSize to maxSize whose lines
  // fit the rectangle, or minSize when none does.
  bool bestFit = false;
  int minSize = 10, maxSize = 40;

  constexpr bool operator==(const TextSettings&) const = default;
};

}  // namespace eng
