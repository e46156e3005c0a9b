// The layout sizes of an object along one axis (0 horizontal, 1 vertical), in canvas units:
// from its LayoutElement where set, else from its layout group, else from its graphic.
#pragma once

namespace eng {

class RectTransform;

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

namespace LayoutUtility {
LayoutSizes Get(RectTransform& rect, int axis, float pixel_scale);
// The object is not laid out by its parent's group.
bool Ignored(const RectTransform& rect);
}  // namespace LayoutUtility

}  // namespace eng
