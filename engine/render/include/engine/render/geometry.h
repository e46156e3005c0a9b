// Plain geometric values of drawing: pixel rectangles and axis-aligned world boxes.
#pragma once

#include "engine/core/math.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
};

// An axis-aligned box in world units, given by its centre and full size.
struct Bounds {
  Vec3 center, size;
  constexpr Vec3 extents() const { return size * 0.5f; }
  constexpr Vec3 min() const { return center - extents(); }
  constexpr Vec3 max() const { return center + extents(); }
  constexpr bool Contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  static constexpr Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

}  // namespace eng
