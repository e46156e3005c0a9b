// Makes a button pulse: six quick swells, a pause, forever, also while the game is paused.
#pragma once

#include "engine/core/component.h"
#include "engine/tween/tween.h"

class ButtonPulsationAnimation : public eng::Component {
 public:
  float targetScale = 1.2f;
  float pulseSeconds = 0.25f;  // seconds per swell
  float pauseSeconds = 2;      // seconds between the bursts
  eng::Sequence sequence;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
