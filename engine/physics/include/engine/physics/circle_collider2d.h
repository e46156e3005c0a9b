// A circle collider, centred on the collider's offset; it scales by the larger world scale.
#pragma once

#include "engine/physics/collider2d.h"

namespace eng {

class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }  // local units
  void set_radius(float radius);            // >= 0; zero takes no part

 private:
  void BuildShapes(const Transform::Matrix& to_body) override;
  float radius_ = 0.5f;
};

}  // namespace eng
