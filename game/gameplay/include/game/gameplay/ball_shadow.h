// The ball's ground shadow: follows the ball along the ground and fades with it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class SpriteRenderer;
}

class BallShadow final : public eng::Component {
 public:
  eng::Handle<eng::SpriteRenderer> shadow;  // its own sprite
  eng::Handle<eng::SpriteRenderer> ball;    // the live ball's sprite, taken at start

 protected:
  void Start() override;
  void Update() override;
};
