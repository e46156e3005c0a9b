/*
 * Moves a rectangle's pivot to its middle without moving the rectangle on screen.
 */
#include "framework/ui/rect_transform_utils.h"

#include "engine/ui/rect_transform.h"

namespace Tesk::RectTransformUtils {

void CenterPivot(eng::RectTransform& rt) {
  eng::Vec3 s = rt.localScale();
  // For pivot (0, 0), size 100 x 40 and scale 2 the shift is (100, 40).
  eng::Vec2 shift = MultiplyV2({eng::Vec2{0.5f, 0.5f} - rt.pivot(), rt.sizeDelta(), {s.x, s.y}});
  rt.set_pivot({0.5f, 0.5f});
  rt.set_anchoredPosition(rt.anchoredPosition() + shift);
}

// An empty list gives (1, 1).
eng::Vec2 MultiplyV2(std::initializer_list<eng::Vec2> items) {
  eng::Vec2 product{1, 1};
  for (eng::Vec2 v : items) product = {product.x * v.x, product.y * v.y};
  return product;
}

}  // namespace Tesk::RectTransformUtils
