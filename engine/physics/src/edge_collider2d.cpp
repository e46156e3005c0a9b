/*
 * Builds an open line of two-sided Box2D edges from a list of points. Setting points only stores
 * them and marks the shape dirty; BuildShapes later maps them into the body's space and adds one
 * edge per neighbouring pair.
 */
#include "engine/physics/edge_collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "physics_math.h"

namespace eng {
using namespace physics_internal;

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0}, {0.5f, 0}} {}

// A refused list leaves the old points in place. Refuse returns true after logging, so each
// condition both reports and exits.
void EdgeCollider2D::set_points(std::span<const Vec2> points) {
  if (points.size() < 2 && Refuse(*this, "EdgeCollider2D", "point list", "of fewer than 2 points"))
    return;
  if (!std::all_of(points.begin(), points.end(), [](Vec2 p) { return InRange(p); }) &&
      Refuse(*this, "EdgeCollider2D", "point list", "with a point that is not a finite number"))
    return;
  points_.assign(points.begin(), points.end());
  MarkShapeDirty();
}

void EdgeCollider2D::BuildShapes(const Transform::Matrix& to_body) {
  // Box2D's chains collide from one side only: each segment is a two-sided edge of its own.
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    Vec2 a = Apply(to_body, points_[i] + offset()), b = Apply(to_body, points_[i + 1] + offset());
    // The length is compared squared to save a root. Range is checked again because offset and
    // transform can push valid points past the limit; only that segment is dropped.
    if ((b - a).SqrLength() <= b2_linearSlop * b2_linearSlop || !InRange(a) || !InRange(b))
      continue;
    b2EdgeShape edge;
    edge.SetTwoSided(ToB2(a), ToB2(b));
    AddShape(edge);
  }
}

}  // namespace eng
