/*
 * Turns text and settings into lines and positioned glyphs. The setters only mark what is out of
 * date; Update() does the work, so results must be read after it. Shaping yields advances in em,
 * independent of size, so a new size or box only needs new line breaks. Update() settles the size,
 * Break() splits the paragraphs into lines, and Place() truncates, aligns and emits the glyphs
 * from left to right.
 */
#include "engine/text/text_layout.h"

#include <unicode/ubidi.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr float kTolerance = 0.01f;  // pixels: rounding must not push a fitting text out

// The width in em of the text units [from, to); an empty range gives 0.
float Advance(const ShapedText& s, int from, int to) {
  float w = 0;
  for (int k = from; k < to; ++k) w += s.advance[size_t(k)];
  return w;
}

int TrimSpaces(const ShapedText& s, int start, int end) {
  while (end > start && (s.flags[size_t(end - 1)] & ShapedText::kSpace)) --end;
  return end;
}

// The anchor is read as row * 3 + column, each scaled to 0, 0.5 or 1: value 5 gives column 1 and
// row 0.5.
float Column(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
float Row(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

void AddLine(const ShapedText& s, const ShapedText::Paragraph& p, int start, int end, float size,
             std::vector<TextLine>& lines) {
  // Trailing spaces count neither for the width nor for the glyphs, so they do not shift centred
  // or right-aligned lines. The zeros below are filled in by Place().
  end = TrimSpaces(s, start, end);
  lines.push_back({start, end, 0, 0, Advance(s, start, end) * size, 0, 0, p.rightToLeft});
}

// Greedy breaking of one paragraph at ICU's break opportunities; a piece too wide for a whole
// line breaks between characters.
void BreakParagraph(const ShapedText& s, const ShapedText::Paragraph& p, float size, float max_em,
                    std::vector<TextLine>& lines) {
  auto starts = [&](int k, uint8_t flag) { return (s.flags[size_t(k)] & flag) != 0; };
  int line = p.start, seg = p.start;
  float width = 0;  // em of [line, seg)
  while (seg < p.end) {
    int next = seg + 1;
    while (next < p.end && !starts(next, ShapedText::kLineStart)) ++next;
    float w = Advance(s, seg, next);
    // Whether a piece fits is judged without its trailing spaces, while `width` grows with them.
    // With 10 em of room and 7 used, a piece of 3 em plus a space still fits; the next word then
    // wraps.
    float w_trimmed = Advance(s, seg, TrimSpaces(s, seg, next));
    if (line < seg && width + w_trimmed > max_em) {
      AddLine(s, p, line, seg, size, lines);
      line = seg;
      width = 0;
    }
    // Reached with line == seg only, so an overlong word has already been moved to a line of its
    // own before it is split.
    if (line == seg && w_trimmed > max_em) {
      float piece = 0;
      for (int k = seg; k < next;) {
        int k_next = k + 1;
        while (k_next < next && !starts(k_next, ShapedText::kCharStart)) ++k_next;
        float cw = Advance(s, k, k_next);
        // `k > line` puts at least one character on each line, even at zero width, and spaces may
        // hang over the edge. With 2 em of room and characters of 0.8 em, the break comes before
        // the third.
        if (k > line && piece + cw > max_em && !starts(k, ShapedText::kSpace)) {
          AddLine(s, p, line, k, size, lines);
          line = k;
          piece = 0;
        }
        piece += cw;
        k = k_next;
      }
      // The rest of the split word stays on an open line, which the next piece may continue.
      width = piece;
    } else {
      width += w;
    }
    seg = next;
  }
  // Runs for an empty paragraph too, which so keeps a line of its own.
  AddLine(s, p, line, p.end, size, lines);
}

}  // namespace

void TextLayout::SetText(std::string_view utf8) {
  if (utf8 == text_) return;
  text_.assign(utf8);
  shape_dirty_ = true;
}

void TextLayout::SetSettings(const TextSettings& settings) {
  if (settings == settings_) return;
  // Only these three affect shaping; other changes reuse the shaped text.
  if (settings.font != settings_.font || settings.fontStyle != settings_.fontStyle ||
      settings.richText != settings_.richText)
    shape_dirty_ = true;
  settings_ = settings;
  layout_dirty_ = true;
}

void TextLayout::Update() {
  if (!shape_dirty_ && !layout_dirty_) return;
  if (shape_dirty_) {
    const FontChain& chain = settings_.font ? *settings_.font : FontChain::Default();
    Shape(text_, settings_.richText, chain, settings_.fontStyle, shaped_);
    ++shape_count_;
  }
  shape_dirty_ = layout_dirty_ = false;
  // Tells users such as TextBlock that quads built from the earlier layout are out of date.
  ++revision_;

  size_ = settings_.fontSize;
  if (settings_.bestFit) {
    int lo = std::max(1, settings_.minSize), hi = std::max(lo, settings_.maxSize);
    // The smallest size stands if none fits. Otherwise this is a binary search for the largest
    // that does, taking it that smaller sizes fit as well: for 10 to 20 with 13 the largest, it
    // tries 15, 12, 13 and 14.
    size_ = float(lo);
    while (lo <= hi) {
      int mid = lo + (hi - lo) / 2;
      if (Fits(float(mid))) {
        size_ = float(mid);
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  lines_.clear();
  glyphs_.clear();
  preferred_ = {};
  block_height_ = 0;
  // Written this way round, the test also catches NaN. The results are already cleared, so the
  // layout is left empty.
  if (!(size_ > 0) || !std::isfinite(size_)) return;

  float widest = 0;
  for (const auto& p : shaped_.paragraphs)
    widest = std::max(widest, Advance(shaped_, p.start, TrimSpaces(shaped_, p.start, p.end)));
  float line_height = (shaped_.ascender + shaped_.descender) * size_;
  float line_advance =
      (shaped_.ascender + shaped_.descender + shaped_.lineGap) * size_ * settings_.lineSpacing;
  // The size the text would take with each paragraph on a single line, whatever the box: three
  // paragraphs with a line height of 20 and an advance of 22 need 64 in height.
  preferred_ = {widest * size_, line_height + float(shaped_.paragraphs.size() - 1) * line_advance};

  bool wrap = settings_.horizontalOverflow == HorizontalWrap::Wrap;
  Break(size_, wrap ? settings_.width : std::numeric_limits<float>::infinity(), lines_);
  Place();
}

void TextLayout::Break(float size, float max_width, std::vector<TextLine>& lines) const {
  lines.clear();
  // The limit is converted to em to compare with the shaped advances: 200 pixels at size 20 are 10
  // em. A negative or NaN width counts as 0, and an infinite one never forces a break.
  float max_em = std::isnan(max_width) ? 0.f : std::max(0.f, max_width) / size;
  for (const auto& p : shaped_.paragraphs) BreakParagraph(shaped_, p, size, max_em, lines);
}

// Breaks into trial_, leaving lines_ alone. Width is tested only without wrapping, as wrapped
// lines are already broken to it. The height follows the same formula and tolerance as truncation
// in Place().
bool TextLayout::Fits(float size) {
  bool wrap = settings_.horizontalOverflow == HorizontalWrap::Wrap;
  Break(size, wrap ? settings_.width : std::numeric_limits<float>::infinity(), trial_);
  if (!wrap)
    for (const TextLine& line : trial_)
      if (line.width > settings_.width + kTolerance) return false;
  float em = shaped_.ascender + shaped_.descender;
  float advance = (em + shaped_.lineGap) * settings_.lineSpacing;
  float height = (em + float(trial_.size() - 1) * advance) * size;
  return height <= settings_.height + kTolerance;
}

void TextLayout::Place() {
  const ShapedText& s = shaped_;
  float ascent = s.ascender * size_, line_height = (s.ascender + s.descender) * size_;
  float advance = (s.ascender + s.descender + s.lineGap) * size_ * settings_.lineSpacing;
  if (settings_.verticalOverflow == VerticalWrap::Truncate) {
    // Counts the lines that fit whole: with a line height of 20, an advance of 22 and a box of 50,
    // two lines take 42 and a third would need 64.
    size_t fit = 0;
    while (fit < lines_.size() &&
           line_height + float(fit) * advance <= settings_.height + kTolerance)
      ++fit;
    lines_.resize(fit);
  }
  if (lines_.empty()) return;
  block_height_ = line_height + float(lines_.size() - 1) * advance;
  // Negative when the block is taller than the box, so centred text then overflows equally above
  // and below.
  float top = (settings_.height - block_height_) * Row(settings_.alignment);
  float column = Column(settings_.alignment);

  // Runs of a line in visual order (ICU's reordering of their levels).
  static thread_local std::vector<UBiDiLevel> levels;
  static thread_local std::vector<int32_t> runs, order;
  // Lines and runs both follow text order, so this only moves forward. A run that spans several
  // lines is met again on each.
  size_t first_run = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    TextLine& line = lines_[i];
    line.baseline = std::round(top + ascent + float(i) * advance);
    line.x = std::round((settings_.width - line.width) * column);
    line.glyphStart = line.glyphEnd = int(glyphs_.size());

    levels.clear();
    runs.clear();
    while (first_run < s.runs.size() && s.runs[first_run].end <= line.start) ++first_run;
    for (size_t r = first_run; r < s.runs.size() && s.runs[r].start < line.end; ++r) {
      levels.push_back(s.runs[r].level);
      runs.push_back(int32_t(r));
    }
    order.resize(runs.size());
    // Fills `order` so that order[i] is the logical index of the run shown at place i from the
    // left.
    if (!runs.empty()) ubidi_reorderVisual(levels.data(), int32_t(levels.size()), order.data());

    float pen = 0;
    for (int32_t logical : order) {
      const ShapedText::Run& run = s.runs[size_t(runs[size_t(logical)])];
      for (int g = run.glyphStart; g < run.glyphEnd; ++g) {
        const ShapedText::Glyph& glyph = s.glyphs[size_t(g)];
        // A run can reach beyond this line, and trimmed spaces lie past line.end; their glyphs are
        // skipped without moving the pen.
        if (glyph.cluster < line.start || glyph.cluster >= line.end) continue;
        const RichStyle& style = s.rich.StyleAt(size_t(glyph.cluster));
        // The pen and offsets are in em and are scaled here; dy points up in the font and down on
        // screen, hence the minus.
        glyphs_.push_back({line.x + (pen + glyph.dx) * size_, line.baseline - glyph.dy * size_,
                           glyph.id, run.face, glyph.cluster, style.hasColor, style.rgba});
        pen += glyph.advance;
      }
    }
    line.glyphEnd = int(glyphs_.size());
  }
}

}  // namespace eng
