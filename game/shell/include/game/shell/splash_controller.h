// The splash layout: moves on to the menu after 2 s of game time.
#pragma once

#include "game/shell/base_controller.h"
#include "game/shell/live_instance.h"

class SplashController : public BaseController {
 public:
  static SplashController* Instance() { return LiveInstance<SplashController>::Get(); }

  void Init() override;

 private:
  LiveInstance<SplashController> live_{this};
};
