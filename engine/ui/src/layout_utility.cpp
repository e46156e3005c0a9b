/*
 * Merges the layout sizes of one object from its components and tells whether it opts out of its
 * parent's group. A group's totals must have been calculated for the axis before they are read
 * here.
 */
#include "layout_utility.h"

#include <algorithm>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng::LayoutUtility {

bool Ignored(const RectTransform& rect) {
  LayoutElement* e = rect.parts().element;
  return IsLive(e) && e->ignoreLayout;
}

LayoutSizes Get(RectTransform& rect, int axis, float pixel_scale) {
  const RectTransform::Parts& parts = rect.parts();
  LayoutSizes s;
  if (IsLive(parts.layout)) {
    s = {parts.layout->minSize(axis), parts.layout->preferredSize(axis),
         parts.layout->flexibleSize(axis)};
  } else if (IsLive(parts.graphic)) {
    float preferred = parts.graphic->PreferredSize(axis, pixel_scale);
    if (preferred > 0) s.preferred = preferred;
  }
  if (LayoutElement* e = parts.element; IsLive(e)) {
    float min = axis == 0 ? e->minWidth : e->minHeight;
    float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // A negative value means unset, while 0 is a real override: a minimum of 0 replaces a group's
    // 40.
    if (min >= 0) s.min = min;
    if (preferred >= 0) s.preferred = preferred;
    if (flexible >= 0) s.flexible = flexible;
  }
  // A minimum of 50 over a preferred size of 30 gives 50 for both.
  s.preferred = std::max(s.min, s.preferred);
  return s;
}

}  // namespace eng::LayoutUtility
