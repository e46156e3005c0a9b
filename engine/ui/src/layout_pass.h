// The per-frame walk of a canvas's rectangles and the layout pass of its groups and fitters.
// Internal to the UI layer.
#pragma once

namespace eng {
class RectTransform;
}

namespace eng::ui_internal {

// Brings every active rectangle under `root` up to date; true when an input of the layout
// (a group's settings, rectangle or children, a child's layout sizes, a fitter) changed.
bool RefreshRects(RectTransform& root);
// Lays out every group and fitter under `root`, axis by axis.
void RebuildLayout(RectTransform& root, float pixel_scale);

}  // namespace eng::ui_internal
