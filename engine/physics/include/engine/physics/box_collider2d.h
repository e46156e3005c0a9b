// A rectangle collider, centred on the collider's offset.
#pragma once

#include "engine/physics/collider2d.h"

namespace eng {

class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size() const { return size_; }  // local units
  void set_size(Vec2 size);            // each side >= 0; a zero side takes no part

 private:
  void BuildShapes(const Transform::Matrix& to_body) override;
  Vec2 size_{1, 1};
};

}  // namespace eng
