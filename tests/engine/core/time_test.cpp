/*
 * Checks game time, the fixed step, the local clock and calendar ticks. The fixture gives each
 * frame 0.05 s of game time, while FixedUpdate runs every 0.02 s of scaled time, so expected
 * values follow from the number of frames run. Clock parsing and tick conversion need no engine
 * and use plain tests.
 */
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

struct FixedCounter : eng::Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class Clocks : public test::EngineTest {
 protected:
  void Configure(eng::EngineOptions& o) override {
    o.fixed_dt = 0.05;  // two and a half physics steps a frame
    o.clock = eng::Clock::Parse("2026-12-24T18:30");
  }
};

TEST_F(Clocks, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
  auto* c = eng::GameObject::Create("c")->AddComponent<FixedCounter>();
  Frames(4);  // 0.2 s
  // 0.2 s of scaled time over steps of 0.02 s gives 10.
  EXPECT_EQ(c->steps, 10);
  EXPECT_NEAR(eng::Time::time(), 0.2, 1e-5);
  eng::Time::SetTimeScale(0);
  Frames(4);
  EXPECT_EQ(c->steps, 10);
  EXPECT_NEAR(eng::Time::time(), 0.2, 1e-5);
  // Unscaled time and the frame count go on while the scale is zero: 8 frames of 0.05 s make 0.4
  // s.
  EXPECT_NEAR(eng::Time::unscaledTime(), 0.4, 1e-5);
  EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0);
  EXPECT_EQ(eng::Time::frameCount(), 8);
  eng::Time::SetTimeScale(1);
}

TEST_F(Clocks, LocalTimeStartsAtTheSetClockAndAdvancesWithTheGame) {
  eng::DateTime t = eng::Clock::LocalNow();
  EXPECT_EQ(t.ToString(), "2026-12-24T18:30:00");
  EXPECT_EQ(t.dayOfWeek, 4);  // a Thursday
  Frames(40);                 // two seconds
  EXPECT_EQ(eng::Clock::LocalNow().ToString(), "2026-12-24T18:30:02");
}

TEST(ClockParse, AcceptsOnlyRealLocalTimes) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"2026-06-01T12:30", true},  {"2024-02-29T00:00", true},   {"2026-06-01T12:30:15", true},
      {"2025-02-29T00:00", false}, {"2026-13-01T00:00", false},  {"2026-06-01T24:00", false},
      {"2026-06-01 12:30", false}, {"2026-06-01T12:30Z", false}, {"", false},
  };
  for (auto& c : cases) EXPECT_EQ(eng::Clock::Parse(c.text).has_value(), c.ok) << c.text;
}

TEST(ClockTicks, RoundTripTheCalendar) {
  // The day after 29 February in a century year that is a leap year, so a wrong leap rule shifts
  // the date.
  int64_t ticks = eng::Clock::ToTicks(2000, 3, 1, 13, 14, 15, 16);
  eng::DateTime d = eng::Clock::FromTicks(ticks);
  EXPECT_EQ(d.ToString(), "2000-03-01T13:14:15");
  EXPECT_EQ(d.millisecond, 16);
  // 0001-01-01 is tick zero; the Unix epoch is a known constant.
  EXPECT_EQ(eng::Clock::ToTicks(1, 1, 1, 0, 0, 0), 0);
  // 719162 days of 864000000000 ticks each, which makes a tick 100 ns.
  EXPECT_EQ(eng::Clock::ToTicks(1970, 1, 1, 0, 0, 0), 621355968000000000LL);
}

TEST_F(Clocks, ALongHitchCountsAtMostTheMaximumDelta) {
  // Feeds a 5 s frame in directly, since Frames advances by the configured 0.05 s.
  eng::Time::internal::BeginFrame(5.0);
  EXPECT_NEAR(eng::Time::deltaTime(), eng::Time::maximumDeltaTime(), 1e-6);
  // Sixteen steps cover 0.32 s; without the cap, 5 s would be 250 steps.
  EXPECT_EQ(eng::Time::internal::FixedStepsDue(), 16);
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 5.0f);
}

}  // namespace
