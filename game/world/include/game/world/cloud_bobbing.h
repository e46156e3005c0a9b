// A gentle bobbing of one cloud around where it started.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class CloudBobbing : public eng::Component {
 public:
  float time = 0;  // seconds since start
  eng::Vec2 factor1;
  eng::Vec2 factor2;
  int divisor = 1000;

 protected:
  void Start() override;
  void Update() override;
};
