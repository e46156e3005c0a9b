/*
 * Keeps a radius and, on a rebuild, adds one Box2D circle around the mapped offset.
 */
#include "engine/physics/circle_collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "physics_math.h"

namespace eng {
using namespace physics_internal;

void CircleCollider2D::set_radius(float radius) {
  if (!(InRange(radius) && radius >= 0) &&
      Refuse(*this, "CircleCollider2D", "radius", "that is negative or not a finite number"))
    return;
  radius_ = radius;
  MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(const Transform::Matrix& to_body) {
  Vec2 center = Apply(to_body, offset());
  // A circle cannot stretch, so the larger axis length counts: radius 0.5 under scale (2, 3)
  // becomes 1.5.
  float scale = std::max(std::hypot(to_body.a, to_body.b), std::hypot(to_body.c, to_body.d));
  float radius = radius_ * scale;
  // Written as a negation so that a NaN radius is dropped too.
  if (!(radius > 0) || !InRange(radius) || !InRange(center)) return;
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  AddShape(circle);
}

}  // namespace eng
