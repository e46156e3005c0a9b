// An open line of segments through local points, solid from both sides. It never contains a
// point, so point queries pass through it; rays and bodies hit it.
#pragma once

#include <span>
#include <vector>

#include "engine/physics/collider2d.h"

namespace eng {

class EdgeCollider2D final : public Collider2D {
 public:
  EdgeCollider2D();
  const std::vector<Vec2>& points() const { return points_; }  // local units
  void set_points(std::span<const Vec2> points);               // at least 2

 private:
  void BuildShapes(const Transform::Matrix& to_body) override;
  std::vector<Vec2> points_;
};

}  // namespace eng
