// The splash layout: moves on to the menu after 2 s of game time.
#pragma once

#include "game/shell/base_controller.h"

class SplashController : public BaseController {
 public:
  static inline SplashController* Instance = nullptr;

  SplashController() { Instance = this; }
  ~SplashController() override {
    if (Instance == this) Instance = nullptr;
  }

  void Init() override;
};
