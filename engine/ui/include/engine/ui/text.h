// A text in a rectangle, in any script: UTF-8 (ill-formed bytes show as U+FFFD), the nine
// alignments, line spacing, wrapping, best fit and rich-text tags (<b>, <i>, <color=...>),
// drawn in `color` with an optional Outline on the same object. Sizes are canvas units;
// glyphs are rasterised at the canvas's pixel size, so they stay sharp at any screen size.
//
// Changing any field is seen at the next layout or drawing; an unchanged text costs no
// shaping, layout or allocation.
#pragma once

#include <string>

#include "engine/text/text_block.h"
#include "engine/text/text_settings.h"
#include "engine/ui/graphic.h"

namespace eng {

class Text final : public Graphic {
 public:
  std::string text;
  const FontChain* font = nullptr;  // null: the default chain
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool supportRichText = true;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10, resizeTextMaxSize = 40;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;

  // The size the text wants: its widest line unwrapped, and its height at the rectangle's
  // current width, in canvas units.
  float preferredWidth();
  float preferredHeight();
  // The laid-out text as last drawn or measured, in drawing pixels (see pixelScale()).
  const TextLayout& layout();
  float pixelScale() const { return pixel_scale_; }

  void PrepareDraw(float pixel_scale) override { Prepare(pixel_scale); }
  void Draw(UiDrawContext& context) override;
  float PreferredSize(int axis, float pixel_scale) override;
  uint64_t LayoutInputKey() const override;

 private:
  TextSettings SettingsFor(const Rect& rect, float pixel_scale) const;
  void Prepare(float pixel_scale);

  TextBlock block_;
  float pixel_scale_ = 1;
};

}  // namespace eng
