// Small rectangle helpers for interface code.
#pragma once

#include <initializer_list>

#include "engine/core/math.h"

namespace eng {
class RectTransform;
}

namespace Tesk::RectTransformUtils {

// Moves the pivot to the centre without moving the rectangle on screen.
void CenterPivot(eng::RectTransform& rt);
// The component-wise product; (1, 1) for none.
eng::Vec2 MultiplyV2(std::initializer_list<eng::Vec2> items);

}  // namespace Tesk::RectTransformUtils
