/*
 * Keeps a rectangle's size and, when the base class rebuilds, hands its corners to AddConvex as
 * one polygon.
 */
#include "engine/physics/box_collider2d.h"

#include <box2d/box2d.h>

#include "physics_math.h"

namespace eng {
using namespace physics_internal;

void BoxCollider2D::set_size(Vec2 size) {
  if (!(InRange(size) && size.x >= 0 && size.y >= 0) &&
      Refuse(*this, "BoxCollider2D", "size", "that is negative or not a finite number"))
    return;
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(const Transform::Matrix& to_body) {
  // Each corner is mapped on its own, so rotation and skew carry over; size (2, 1) at offset (1,
  // 0) spans x from 0 to 2.
  Vec2 h = size_ * 0.5f, o = offset();
  Vec2 corners[4] = {Apply(to_body, o + Vec2(-h.x, -h.y)), Apply(to_body, o + Vec2(h.x, -h.y)),
                     Apply(to_body, o + Vec2(h.x, h.y)), Apply(to_body, o + Vec2(-h.x, h.y))};
  AddConvex(corners, 4);
}

}  // namespace eng
