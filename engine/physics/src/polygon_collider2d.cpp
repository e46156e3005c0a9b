/*
 * Builds a polygon collider, which may be concave, from convex pieces. The pieces are derived from
 * the points and must be cut again whenever those change; BuildShapes only transforms them.
 */
#include "engine/physics/polygon_collider2d.h"

#include <algorithm>

#include "physics_math.h"

namespace eng {
using namespace physics_internal;

PolygonCollider2D::PolygonCollider2D()
    : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}},
      pieces_(SplitIntoConvexPieces(points_)) {}

void PolygonCollider2D::set_points(std::span<const Vec2> points) {
  if (points.size() < 3 &&
      Refuse(*this, "PolygonCollider2D", "point list", "of fewer than 3 points"))
    return;
  if (!std::all_of(points.begin(), points.end(), [](Vec2 p) { return InRange(p); }) &&
      Refuse(*this, "PolygonCollider2D", "point list", "with a point that is not a finite number"))
    return;
  // Reached only by an accepted list; a refusal above keeps the old points and pieces together.
  points_.assign(points.begin(), points.end());
  pieces_ = SplitIntoConvexPieces(points_);
  MarkShapeDirty();
}

void PolygonCollider2D::BuildShapes(const Transform::Matrix& to_body) {
  // Convex stays convex under the transform: the pieces are cut once, when the points change.
  for (const ConvexPiece& piece : pieces_) {
    Vec2 corners[ConvexPiece::kMaxCorners];
    // The offset is added in the collider's own space, so the matrix scales and turns it too.
    for (int i = 0; i < piece.count; ++i) corners[i] = Apply(to_body, piece.corners[i] + offset());
    AddConvex(corners, piece.count);
  }
}

}  // namespace eng
