// The rate-me panel's one button: a press closes the panel and shows the win screen.
#pragma once

#include "game/shell/input_base.h"

namespace app {

class RateMeCloseButton final : public InputBase {
 public:
  bool OnTouchDown(eng::Vec2 point) override;
  bool OnTouchUp(eng::Vec2 point) override;
  bool OnTouchExit(eng::Vec2 point) override;
};

}  // namespace app
