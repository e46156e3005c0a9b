/*
 * Turns a tween's progress from 0 to 1 into the fraction of the change to show. EaseValue settles
 * the two ends itself and passes what lies between to Curve, which picks one formula per ease.
 * PunchCurve stands apart: it leaves 0 and comes back to 0. Nothing here keeps state, so a result
 * depends on the arguments alone.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace eng {
namespace {

constexpr float kPi = mathf::kPi;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas joined end to end. For t = 0.5 the second applies (1/2.75 < 0.5 < 2/2.75): t
// becomes -0.0455 and the result is 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// 1 - (1 - t)^n and the in-out form, the family of the power curves.
float InPower(float t, int n) { return std::pow(t, float(n)); }
float OutPower(float t, int n) { return 1 - std::pow(1 - t, float(n)); }
float InOutPower(float t, int n) {
  return t < 0.5f ? std::pow(2.f, float(n - 1)) * std::pow(t, float(n))
                  : 1 - std::pow(-2 * t + 2, float(n)) / 2;
}

float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // Gives about 0.001 at t = 0, so it relies on EaseValue to pin the ends.
      return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      float u = 2 * t;
      // Leaves the range 0..1: t = 0.25 gives about -0.1, so users of the result must not assume a
      // fraction.
      if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      u -= 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic:
      return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * s) / 2
                      : std::pow(2.f, -20 * t + 10) * s / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which is then treated as linear.
  return t;
}

}  // namespace

// The first test is a negation so that NaN gives 0 as well.
float EaseValue(Ease ease, float t) {
  // The ends are exact for every curve, so a finished tween lands on its end value.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return Curve(ease, t);
}

// One half sine per swing, each weaker than the last. With 2 swings, t = 0.25 gives 1; t = 0.75 is
// in swing 1 at strength 0.5 and gives -0.5, or -0.25 with an elasticity of 0.5.
float PunchCurve(float t, int swings, float elasticity) {
  if (!(t > 0) || t >= 1) return 0;
  if (swings < 1) swings = 1;
  float phase = t * float(swings);
  int swing = int(phase);
  float strength = float(swings - swing) / float(swings);
  float s = std::sin(kPi * phase) * strength;
  return s < 0 ? s * mathf::Clamp01(elasticity) : s;
}

}  // namespace eng
