// A polygon collider from an outline of local points; concave outlines are cut into convex
// pieces.
#pragma once

#include <span>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/polygon_pieces.h"

namespace eng {

class PolygonCollider2D final : public Collider2D {
 public:
  PolygonCollider2D();
  const std::vector<Vec2>& points() const { return points_; }  // local units
  void set_points(std::span<const Vec2> points);               // at least 3

 private:
  void BuildShapes(const Transform::Matrix& to_body) override;
  std::vector<Vec2> points_;
  std::vector<physics_internal::ConvexPiece> pieces_;  // of points_, in local units
};

}  // namespace eng
