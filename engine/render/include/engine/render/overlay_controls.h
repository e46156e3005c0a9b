// Controls of the immediate-mode overlay, placed by screen rectangles in pixels measured from
// the top left. Call them inside a window's draw function (Overlay::AddWindow); each is its
// own borderless area, so controls may sit anywhere on the screen.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/render/geometry.h"

namespace eng::Overlay {

// A push button; whether it was pressed this frame.
bool Button(const Rect& rect, std::string_view label, float font_scale = 1);
// A line of text in `color` (no markup).
void Label(const Rect& rect, std::string_view text, Color color = Color::White(),
           float font_scale = 1);
// A horizontal slider over [min, max]; whether the value changed this frame.
bool Slider(const Rect& rect, float* value, float min, float max);
// Text in a vertical scroll view; `scroll_to_end` moves it to the last line this frame.
// Returns whether the view was tapped (without scrolling it).
bool ScrollText(const Rect& rect, std::string_view text, bool scroll_to_end, float font_scale = 1);

}  // namespace eng::Overlay
