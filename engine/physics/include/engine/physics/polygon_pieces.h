// Splits a polygon outline into convex pieces that a Box2D polygon can hold. Public only
// because the polygon collider keeps its pieces as a member; nothing outside physics calls it.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace eng::physics_internal {

// A convex piece, counter-clockwise, 3 to 8 corners.
struct ConvexPiece {
  static constexpr int kMaxCorners = 8;
  Vec2 corners[kMaxCorners];
  int count = 0;
};

// Pieces covering the outline (either winding). Concave outlines are cut into triangles; an
// outline that crosses itself falls back to its convex hull. Corners that coincide or lie on a
// straight line drop out, relative to the outline's size, so a line or a point gives no piece.
// Affine maps keep pieces convex: the split is done once, in local units.
std::vector<ConvexPiece> SplitIntoConvexPieces(std::span<const Vec2> outline);

}  // namespace eng::physics_internal
