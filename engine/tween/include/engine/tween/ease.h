// Easing curves (Robert Penner's equations) and the punch curve that tweens play along.
#pragma once

namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased progress at `t` (0..1, clamped): exactly 0 at 0 and 1 at 1; Back and Elastic
// overshoot in between.
float EaseValue(Ease ease, float t);

// The punch offset at `t` (0..1) as a fraction of the punch: `swings` half-oscillations
// whose strength falls off evenly, the ones against the punch scaled by `elasticity`
// (0..1). 0 at both ends, so a punch always comes back to where it started.
float PunchCurve(float t, int swings, float elasticity);

}  // namespace eng
