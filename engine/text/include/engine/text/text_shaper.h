// The size-independent half of laying out a text: rich tags taken out, bidirectional levels
// (ICU), runs of one script, face and direction, shaped by HarfBuzz in em units, and the
// places where a line may break (ICU's line break iterator, with dictionaries for Thai and
// the rules for CJK). A change of size or rectangle reuses all of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_chain.h"
#include "engine/text/rich_text.h"

namespace eng {

struct ShapedText {
  struct Paragraph {
    int start, end;    // units of the text, without the line feed
    bool rightToLeft;  // its first strong letter reads right to left
  };
  struct Run {
    int start, end;  // units, within one paragraph
    uint8_t level;   // bidi embedding level; odd is right to left
    FaceChoice face;
    int glyphStart, glyphEnd;  // in glyphs, in HarfBuzz's (visual) order
  };
  struct Glyph {
    uint32_t id;
    int cluster;            // the first unit of the text it shows
    float advance, dx, dy;  // em; dy upwards
  };
  enum : uint8_t { kLineStart = 1, kCharStart = 2, kSpace = 4 };

  RichText rich;  // the plain text and its styles
  std::vector<Paragraph> paragraphs;
  std::vector<Run> runs;  // in logical order
  std::vector<Glyph> glyphs;
  std::vector<float> advance;   // per unit: the advances of the glyphs of its cluster, em
  std::vector<uint8_t> flags;   // per unit: k* above
  std::vector<uint8_t> levels;  // per unit
  float ascender = 0, descender = 0, lineGap = 0;  // em, of the chain's primary face
};

// Shapes `utf8` in `chain` and `style`; `out` keeps its capacity, so shaping a text of the
// same length again allocates nothing.
void Shape(std::string_view utf8, bool rich, const FontChain& chain, FontStyle style,
           ShapedText& out);

}  // namespace eng
