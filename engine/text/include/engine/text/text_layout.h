// A laid-out text: a UTF-8 string and its settings turned into lines of positioned glyphs,
// redone only when the string or a setting has changed. Re-shaping happens when the string,
// the font, the style or rich text change; a change of size, rectangle, alignment, spacing
// or wrapping only breaks and places the shaped glyphs again.
//
// Coordinates are in the rectangle, origin at its top-left corner, y downwards; a glyph's
// position is its pen origin on the baseline. Alignment is as set, whatever the direction
// of the text; a caller that wants right-to-left paragraphs mirrored reads the lines'
// direction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/text_settings.h"
#include "engine/text/text_shaper.h"

namespace eng {

struct LaidGlyph {
  float x, y;   // pen origin on the baseline
  uint32_t id;  // glyph in the face; 0 is the face's .notdef
  FaceChoice face;
  int cluster;    // the first unit of plainText() it shows
  bool hasColor;  // a colour tag applies
  uint32_t rgba;  // that colour, 0xRRGGBBAA
};

struct TextLine {
  int start, end;            // units of plainText(), trailing spaces left out
  float x, baseline, width;  // left edge, baseline and width in the rectangle
  int glyphStart, glyphEnd;  // in glyphs(), left to right
  bool rightToLeft;          // its paragraph reads right to left
};

class TextLayout {
 public:
  void SetText(std::string_view utf8);
  void SetSettings(const TextSettings& settings);
  const std::string& text() const { return text_; }
  const TextSettings& settings() const { return settings_; }

  // Brings the layout up to date; costs nothing when nothing has changed.
  void Update();

  // Valid after Update().
  const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  float fontSize() const { return size_; }  // best fit's choice, or the set size
  // The size the text takes without wrapping: its widest paragraph and all its lines.
  Vec2 preferredSize() const { return preferred_; }
  const std::u16string& plainText() const { return shaped_.rich.text; }
  // The block of lines drawn, within the rectangle or beyond it where it overflows.
  float blockHeight() const { return block_height_; }
  // Changes whenever glyphs() does.
  uint32_t revision() const { return revision_; }
  // Times the text was shaped (re-shaping is what costs).
  uint32_t shapeCount() const { return shape_count_; }

 private:
  void Break(float size, float max_width, std::vector<TextLine>& lines) const;
  bool Fits(float size);
  void Place();

  std::string text_;
  TextSettings settings_;
  bool shape_dirty_ = true, layout_dirty_ = true;
  ShapedText shaped_;
  float size_ = 0;
  Vec2 preferred_;
  float block_height_ = 0;
  std::vector<TextLine> lines_;
  std::vector<LaidGlyph> glyphs_;
  std::vector<TextLine> trial_;  // best fit's attempts
  uint32_t revision_ = 0, shape_count_ = 0;
};

}  // namespace eng
