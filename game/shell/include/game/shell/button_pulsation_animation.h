// Makes a button pulse: six quick swells, a pause, forever, also while the game is paused.
#pragma once

#include "engine/core/component.h"
#include "engine/tween/tween.h"

class ButtonPulsationAnimation : public eng::Component {
 public:
  float _targetScale = 1.2f;
  float _durationPulsation = 0.25f;  // seconds per swell
  float _durationDelay = 2;          // seconds between the bursts
  eng::Sequence _animSequence;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
