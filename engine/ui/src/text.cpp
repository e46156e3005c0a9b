/*
 * Lays out and draws a string in device pixels while the rest of the UI works in rectangle units.
 * Prepare feeds the current fields and pixel scale to the text block, and measuring and drawing
 * both go through it first, so neither sees an outdated layout. Sizes are multiplied by the scale
 * on the way in and divided by it on the way out.
 */
#include "engine/ui/text.h"

#include <cmath>
#include <functional>

#include "engine/core/process_state.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_batch.h"
#include "engine/ui/canvas.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "layout_key.h"

namespace eng {
namespace {
// A layout of its own for measuring, reused by every text.
struct Measure {
  TextLayout layout;
};
}  // namespace

TextSettings Text::SettingsFor(const Rect& rect, float k) const {
  TextSettings s;
  s.font = font;
  s.fontSize = float(fontSize) * k;
  s.fontStyle = fontStyle;
  s.width = rect.width * k;
  s.height = rect.height * k;
  s.alignment = alignment;
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.bestFit = resizeTextForBestFit;
  // Rounding a small size could give 0, so it is held at 1: a minimum of 10 at scale 0.04 rounds
  // to 0 and becomes 1. The maximum is then kept from falling below the minimum.
  s.minSize = std::max(1, int(std::lround(float(resizeTextMinSize) * k)));
  s.maxSize = std::max(s.minSize, int(std::lround(float(resizeTextMaxSize) * k)));
  return s;
}

void Text::Prepare(float k) {
  // A zero, negative or non-finite scale is ignored and the last good one stays, since
  // pixel_scale_ is a divisor elsewhere.
  if (k > 0 && std::isfinite(k)) pixel_scale_ = k;
  block_.SetText(text);
  block_.SetSettings(SettingsFor(rectTransform()->rect(), pixel_scale_));
  block_.Update();
}

const TextLayout& Text::layout() {
  Prepare(pixel_scale_);
  return block_.layout();
}

float Text::PreferredSize(int axis, float k) {
  Prepare(k);
  const TextLayout& own = block_.layout();
  // Back to rectangle units: 300 layout pixels at scale 2 are 150 units.
  if (axis == 0) return own.preferredSize().x / pixel_scale_;
  if (horizontalOverflow == HorizontalWrap::Overflow) return own.preferredSize().y / pixel_scale_;
  if (verticalOverflow == VerticalWrap::Overflow) return own.blockHeight() / pixel_scale_;
  // Truncated lines do not count: measure all of them on a layout of its own.
  TextLayout& measure = ProcessState::Get<Measure>().layout;
  TextSettings s = block_.layout().settings();
  s.verticalOverflow = VerticalWrap::Overflow;
  // With best fit off, the height is measured at the nominal font size, not one shrunk to the
  // current rectangle.
  s.bestFit = false;
  measure.SetText(text);
  measure.SetSettings(s);
  measure.Update();
  return measure.blockHeight() / pixel_scale_;
}

float Text::preferredWidth() { return PreferredSize(0, pixel_scale_); }
float Text::preferredHeight() { return PreferredSize(1, pixel_scale_); }

// Covers the text, font and layout options, but not alignment, colour, rectangle or pixel scale.
// The font goes in by address, so a key means nothing outside this run.
uint64_t Text::LayoutInputKey() const {
  using ui_internal::Mix;
  uint64_t h = std::hash<std::string_view>()(text);
  h = Mix(h, uint64_t(reinterpret_cast<uintptr_t>(font)));
  h = Mix(h, uint64_t(fontSize) << 8 | uint64_t(fontStyle));
  h = ui_internal::MixFloat(h, lineSpacing);
  h = Mix(h, uint64_t(supportRichText) | uint64_t(resizeTextForBestFit) << 1 |
                 uint64_t(horizontalOverflow) << 2 | uint64_t(verticalOverflow) << 3);
  return Mix(h, uint64_t(resizeTextMinSize) << 16 | uint64_t(resizeTextMaxSize));
}

void Text::Draw(UiDrawContext& context) {
  Prepare(context.pixelScale);
  Rect r = rectTransform()->rect();
  // Taken after Prepare, which may have kept an older scale than the context's.
  float inv = 1.f / pixel_scale_;
  // Layout pixels (origin top left, y down) to the rectangle's own units.
  Transform::Matrix local{inv, 0, 0, -inv, r.x, r.y + r.height, 0};
  TextDrawParams params;
  params.transform = Concat(Concat(context.view, transform().worldMatrix()), local);
  params.color = color * tint();
  params.alpha = context.alpha;
  if (Outline* o = rectTransform()->parts().outline; IsLive(o)) {
    params.outline.color = o->effectColor;
    params.outline.distance = {std::fabs(o->effectDistance.x) * pixel_scale_,
                               std::fabs(o->effectDistance.y) * pixel_scale_};
  }
  // The text goes straight to the renderer, so sprites still queued in the batch must be drawn
  // first to stay beneath it.
  context.batch.Flush();
  block_.Draw(context.batch.renderer(), params);
}

}  // namespace eng
