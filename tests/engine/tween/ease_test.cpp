/*
 * Compares the easing curves with a table of expected values and checks the shape of the punch
 * curve. One loop feeds each row of the table through EaseValue at the ends, at inner points and
 * outside the range, so a new curve needs only a new row. The punch tests sample PunchCurve at its
 * turning points and along its whole length.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace {

using eng::Ease;

// One row of expectations: the curve and its value at t = 0.5, 0.25, 0.75 and 1. Rows are filled
// by position and the half comes first, so InQuad reads 0.25, 0.0625, 0.5625, 1.
struct Point {
  Ease ease;
  float half, quarter, three_quarters, one;
};

// Values of Robert Penner's equations, worked out separately in their (t, b, c, d) form.
const Point kPoints[] = {
    {Ease::Linear, 0.500000f, 0.250000f, 0.750000f, 1.000000f},
    {Ease::InSine, 0.292893f, 0.076120f, 0.617317f, 1.000000f},
    {Ease::OutSine, 0.707107f, 0.382683f, 0.923880f, 1.000000f},
    {Ease::InOutSine, 0.500000f, 0.146447f, 0.853553f, 1.000000f},
    {Ease::InQuad, 0.250000f, 0.062500f, 0.562500f, 1.000000f},
    {Ease::OutQuad, 0.750000f, 0.437500f, 0.937500f, 1.000000f},
    {Ease::InOutQuad, 0.500000f, 0.125000f, 0.875000f, 1.000000f},
    {Ease::InCubic, 0.125000f, 0.015625f, 0.421875f, 1.000000f},
    {Ease::OutCubic, 0.875000f, 0.578125f, 0.984375f, 1.000000f},
    {Ease::InOutCubic, 0.500000f, 0.062500f, 0.937500f, 1.000000f},
    {Ease::InQuart, 0.062500f, 0.003906f, 0.316406f, 1.000000f},
    {Ease::OutQuart, 0.937500f, 0.683594f, 0.996094f, 1.000000f},
    {Ease::InOutQuart, 0.500000f, 0.031250f, 0.968750f, 1.000000f},
    {Ease::InQuint, 0.031250f, 0.000977f, 0.237305f, 1.000000f},
    {Ease::OutQuint, 0.968750f, 0.762695f, 0.999023f, 1.000000f},
    {Ease::InOutQuint, 0.500000f, 0.015625f, 0.984375f, 1.000000f},
    {Ease::InExpo, 0.031250f, 0.005524f, 0.176777f, 1.000000f},
    {Ease::OutExpo, 0.968750f, 0.823223f, 0.994476f, 1.000000f},
    {Ease::InOutExpo, 0.500000f, 0.015625f, 0.984375f, 1.000000f},
    {Ease::InCirc, 0.133975f, 0.031754f, 0.338562f, 1.000000f},
    {Ease::OutCirc, 0.866025f, 0.661438f, 0.968246f, 1.000000f},
    {Ease::InOutCirc, 0.500000f, 0.066987f, 0.933013f, 1.000000f},
    {Ease::InBack, -0.087698f, -0.064137f, 0.182590f, 1.000000f},
    {Ease::OutBack, 1.087697f, 0.817410f, 1.064137f, 1.000000f},
    {Ease::InOutBack, 0.500000f, -0.099682f, 1.099682f, 1.000000f},
    {Ease::InElastic, -0.015625f, -0.005524f, 0.088388f, 1.000000f},
    {Ease::OutElastic, 1.015625f, 0.911612f, 1.005524f, 1.000000f},
    {Ease::InOutElastic, 0.500000f, 0.011969f, 0.988031f, 1.000000f},
    {Ease::InBounce, 0.234375f, 0.027344f, 0.527344f, 1.000000f},
    {Ease::OutBounce, 0.765625f, 0.472656f, 0.972656f, 1.000000f},
    {Ease::InOutBounce, 0.500000f, 0.117188f, 0.882812f, 1.000000f},
};

TEST(Ease, EveryCurveMatchesItsEquationAndLandsExactlyOnItsEnds) {
  // Wants one row per curve, taking InOutBounce as the last enumerator: 31 rows against its value
  // of 30 plus one.
  ASSERT_EQ(std::size(kPoints), size_t(Ease::InOutBounce) + 1);
  for (const Point& p : kPoints) {
    SCOPED_TRACE(int(p.ease));
    EXPECT_EQ(eng::EaseValue(p.ease, 0), 0.f);
    EXPECT_EQ(eng::EaseValue(p.ease, 1), p.one);
    // The table is rounded to six decimals, so the inner points get a small tolerance while the
    // ends are compared exactly.
    EXPECT_NEAR(eng::EaseValue(p.ease, 0.5f), p.half, 2e-6);
    EXPECT_NEAR(eng::EaseValue(p.ease, 0.25f), p.quarter, 2e-6);
    EXPECT_NEAR(eng::EaseValue(p.ease, 0.75f), p.three_quarters, 2e-6);
    // Outside 0..1 the curve holds its ends.
    EXPECT_EQ(eng::EaseValue(p.ease, -0.5f), 0.f);
    EXPECT_EQ(eng::EaseValue(p.ease, 1.5f), 1.f);
  }
}

TEST(PunchCurve, SwingsOutFullyAndComesBackToRest) {
  EXPECT_EQ(eng::PunchCurve(0, 4, 0.5f), 0.f);
  EXPECT_EQ(eng::PunchCurve(1, 4, 0.5f), 0.f);
  // The first half-swing reaches the whole punch; the second goes back past the start
  // by the elasticity of a weaker swing.
  EXPECT_NEAR(eng::PunchCurve(0.125f, 4, 0.5f), 1.f, 1e-6);
  // Peaks lie 0.25 apart and shrink from 1 to 0.75 to 0.5; only the backward one is scaled by the
  // elasticity, giving -0.375.
  EXPECT_NEAR(eng::PunchCurve(0.375f, 4, 0.5f), -0.75f * 0.5f, 1e-6);
  EXPECT_NEAR(eng::PunchCurve(0.625f, 4, 0.5f), 0.5f, 1e-6);
}

TEST(PunchCurve, WithoutElasticityItNeverPassesTheStart) {
  // Steps of 1/64 are exact in binary, so the loop reaches t = 1 itself.
  for (float t = 0; t <= 1; t += 1.f / 64) EXPECT_GE(eng::PunchCurve(t, 7, 0), 0.f) << t;
}

}  // namespace
