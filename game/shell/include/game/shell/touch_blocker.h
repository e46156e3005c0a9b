// The full-screen cover's touch target: it swallows every touch-down, so nothing under the
// cover can be pressed while it is shown.
#pragma once

#include "game/shell/input_base.h"

class TouchBlocker : public InputBase {
 public:
  bool OnTouchDown(eng::Vec2) override { return true; }
};
