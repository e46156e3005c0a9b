// Turns its object a fixed angle every frame, so the speed is in degrees per frame.
#pragma once

#include "engine/core/component.h"

namespace Tesk {

class EndlessRotation : public eng::Component {
 public:
  float speed = 1;  // degrees per frame, counter-clockwise about the view axis

 protected:
  void Update() override;
};

}  // namespace Tesk
