// A bonus ring placed on the field: a ball passing through it gives its bonus once (gold
// triples the next score, green adds a ball) and lights the ball's fire on the way out.
#pragma once

#include "engine/core/component.h"

class BonusRing final : public eng::Component {
 public:
  enum class Type : int { Fire = 0, Gold = 1, Blue = 2, Green = 3 };

  bool Collided = false;  // a ball or rocket has passed through
  Type type = Type::Fire;

  void OnTriggerEnter2D(eng::Collider2D& other) override;
  void OnTriggerExit2D(eng::Collider2D& other) override;
};
