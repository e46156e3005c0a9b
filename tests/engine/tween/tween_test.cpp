/*
 * Exercises single tweens from creation to kill: easing, loops, delays, clocks, relative and
 * reversed starts, punches, transform shortcuts, manual control and awaiting from a routine. Tests
 * build a tween, often on the fixture's float, run a number of 1/8 s frames and compare the value
 * with the one worked out for that time. Callbacks raise counters, which show how often an event
 * fired. A tween is killed on completion unless auto-kill is turned off.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::TweenClock;
using eng::Vec3;
namespace Tweens = eng::Tweens;

using Tweening = test::TweenTest;

TEST_F(Tweening, ReachesItsEndAlongItsEaseAndIsKilled) {
  auto linear = Value(8, 1);
  float quad = 0;
  Tweens::To<float>([&] { return quad; }, [&](float v) { quad = v; }, 8, 1).SetEase(Ease::InQuad);
  int completed = 0, killed = 0;
  linear.OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });

  Frames(4);
  EXPECT_EQ(value, 4);
  // InQuad squares the fraction: 8 x 0.5 x 0.5 = 2.
  EXPECT_EQ(quad, 2);
  EXPECT_TRUE(linear.IsPlaying());
  EXPECT_EQ(linear.Elapsed(), 0.5f);
  Frames(4);
  EXPECT_EQ(value, 8);
  EXPECT_EQ(quad, 8);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(linear.IsActive());
  Frames(2);
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweening, TheDefaultEaseIsTheSettingsOne) {
  float v = 0;
  Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 1);  // OutQuad
  Frames(4);
  // No ease was set; OutQuad at half time gives 1 - 0.5 x 0.5.
  EXPECT_EQ(v, 0.75f);
}

TEST_F(Tweening, LoopsRestartGoBackOrAddUp) {
  struct Case {
    LoopType type;
    float after_one_and_a_quarter, at_end;
  };
  for (Case c : {Case{LoopType::Restart, 2, 8}, Case{LoopType::Yoyo, 6, 0},
                 Case{LoopType::Incremental, 10, 16}}) {
    SCOPED_TRACE(int(c.type));
    value = 0;
    int steps = 0;
    auto t = Value(8, 1).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
    // 1.25 s is a quarter into the second loop: Restart gives 8 x 0.25 = 2, Yoyo 8 - 2 = 6,
    // Incremental 8 + 2 = 10.
    Frames(10);
    EXPECT_EQ(value, c.after_one_and_a_quarter);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Frames(6);
    EXPECT_EQ(value, c.at_end);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(Tweening, EndlessLoopsNeverComplete) {
  int steps = 0, completed = 0;
  auto t =
      Value(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completed;
      });
  Frames(101);  // 12.625 s: an eighth into the 26th loop, a backward one
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(steps, 25);
  EXPECT_EQ(completed, 0);
  // A quarter of the way back from 1 to 0. Odd loops run forwards, even ones backwards.
  EXPECT_EQ(value, 0.75f);
  EXPECT_EQ(t.Elapsed(), 12.625f);
  EXPECT_EQ(t.Elapsed(false), 0.125f);
}

TEST_F(Tweening, ADelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
  int started = 0;
  Value(8, 1).SetDelay(0.5f).OnStart([&] { ++started; });
  Frames(2);
  value = 2;  // moved by someone else while the tween waits
  Frames(1);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(value, 2);
  // This reaches 1 s: 0.5 s of delay, then half the tween, from the 2 found when the delay ended
  // towards 8, which is 5.
  Frames(5);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(value, 5);
  Frames(4);
  EXPECT_EQ(value, 8);
}

TEST_F(Tweening, OnlyRealTimeRunsWhileTheTimeScaleIsZero) {
  float scaled = 0, unscaled = 0, fixed = 0;
  auto make = [](float& v, TweenClock clock) {
    Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(clock);
  };
  make(scaled, TweenClock::Scaled);
  make(unscaled, TweenClock::Unscaled);
  make(fixed, TweenClock::Fixed);
  bool real_call = false, game_call = false;
  // By default a delayed call runs on real time; the false below ties the other one to game time.
  Tweens::DelayedCall(0.25f, [&] { real_call = true; });
  Tweens::DelayedCall(
      0.25f, [&] { game_call = true; }, false);

  eng::Time::SetTimeScale(0);
  Frames(4);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(fixed, 0);
  EXPECT_EQ(unscaled, 0.5f);
  EXPECT_TRUE(real_call);
  EXPECT_FALSE(game_call);

  eng::Time::SetTimeScale(1);
  Frames(2);
  EXPECT_EQ(scaled, 0.25f);
  EXPECT_TRUE(game_call);
}

// Counts physics steps independently of the tween, so the test compares two separate tallies.
struct StepCounter : eng::Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

TEST_F(Tweening, TheFixedClockAdvancesOncePerPhysicsStep) {
  auto* counter = eng::GameObject::Create("counter")->AddComponent<StepCounter>();
  int updates = 0;
  auto t = Value(1, 10).SetUpdate(TweenClock::Fixed).OnUpdate([&] { ++updates; });
  Frames(3);  // 0.375 s: 18 steps of 0.02 s
  EXPECT_EQ(counter->steps, 18);
  EXPECT_EQ(updates, counter->steps);
  // 0.02 has no exact binary form, so the sum of steps needs a tolerance.
  EXPECT_NEAR(t.Elapsed(), 18 * 0.02f, 1e-5);
}

TEST_F(Tweening, RelativeEndsAndFromStarts) {
  value = 3;
  Value(2, 1).SetRelative();
  Frames(8);
  EXPECT_EQ(value, 5);

  // From swaps the direction: the given 1 becomes the start and the current 5 the end.
  Value(1, 1).From();
  EXPECT_EQ(value, 1);  // at once, before any frame
  Frames(4);
  EXPECT_EQ(value, 3);
  Frames(4);
  EXPECT_EQ(value, 5);

  // With true the start is an offset from the current value: 5 + 1 = 6.
  Value(1, 1).From(true);
  EXPECT_EQ(value, 6);
  Frames(8);
  EXPECT_EQ(value, 5);
}

TEST_F(Tweening, NoLengthCompletesOnItsFirstStepWithItsEndValue) {
  for (float seconds : {0.f, -1.f}) {
    value = 0;
    int steps = 0, completed = 0, killed = 0;
    auto t = Value(7, seconds)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { ++completed; })
                 .OnKill([&] { ++killed; });
    // A negative length is treated as zero.
    EXPECT_EQ(t.Duration(), 0);
    Frames(1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t.IsActive());
  }
  // Even paused by the time scale; after its delay when it has one.
  eng::Time::SetTimeScale(0);
  value = 0;
  Value(3, 0);
  Frames(1);
  EXPECT_EQ(value, 3);
  eng::Time::SetTimeScale(1);
  Value(4, 0).SetDelay(0.25f);
  Frames(1);
  EXPECT_EQ(value, 3);
  Frames(1);
  EXPECT_EQ(value, 4);
}

TEST_F(Tweening, PunchesShakeAndComeBackToWhereTheyStarted) {
  auto& t = eng::GameObject::Create("punched")->transform();
  // A start away from zero tells a return to the start from a return to the origin.
  t.SetLocalPosition({1, 2, 0});
  t.SetLocalRotation(30);
  Tweens::PunchPosition(t, {1, 0, 0}, 1, 4, 0.5f);
  Tweens::PunchRotation(t, 20, 1, 10, 1);
  Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1, 6, 0);
  float lowest_scale = 1, highest_x = 1;
  bool rotated = false;
  // Seven frames stop short of the eighth, on which the punches end. The first, at 0.125 s, falls
  // on the peak of the position punch, 1 + 1 = 2.
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    lowest_scale = std::min(lowest_scale, t.localScale().x);
    highest_x = std::max(highest_x, t.localPosition().x);
    rotated = rotated || t.localRotation() != 30;
  }
  EXPECT_FLOAT_EQ(highest_x, 2);  // the first swing reaches the whole punch
  EXPECT_TRUE(rotated);
  EXPECT_EQ(lowest_scale, 1);  // no elasticity: never back past the start
  Frames(1);
  EXPECT_EQ(t.localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(t.localRotation(), 30);
  EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, PlacementShortcutsTouchOnlyWhatTheyName) {
  auto* parent = eng::GameObject::Create("parent");
  parent->transform().SetPosition({10, 0, 0});
  auto& t = eng::GameObject::Create("child", &parent->transform())->transform();
  t.SetLocalPosition({1, 2, 3});
  // MoveX takes a world x: with the parent at 10, 15 becomes a local 5. LocalMoveY runs on the
  // same position at the same time, so neither may write the other's axis.
  Tweens::MoveX(t, 15, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveY(t, 4, 1).SetEase(Ease::Linear);
  Tweens::ScaleY(t, 3, 1);
  Tweens::LocalRotate(t, 90, 1);
  Frames(8);
  EXPECT_EQ(t.position(), (Vec3{15, 4, 3}));
  EXPECT_EQ(t.localPosition(), (Vec3{5, 4, 3}));
  EXPECT_EQ(t.localScale(), (Vec3{1, 3, 1}));
  EXPECT_EQ(t.localRotation(), 90);

  Tweens::Move(t, {0, 0, 0}, 0.5f);
  Tweens::Scale(t, 2, 0.5f);
  Frames(4);
  EXPECT_EQ(t.position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(t.localScale(), (Vec3{2, 2, 2}));
}

TEST_F(Tweening, PauseGotoRestartAndComplete) {
  int played = 0, paused = 0, completed = 0;
  // With auto-kill on, the tween would be gone after completing, and Restart below would have
  // nothing to run.
  auto t = Value(8, 1)
               .SetAutoKill(false)
               .OnPlay([&] { ++played; })
               .OnPause([&] { ++paused; })
               .OnComplete([&] { ++completed; });
  Frames(2);
  EXPECT_EQ(played, 1);
  t.Pause();
  Frames(2);
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(paused, 1);
  t.Play();
  EXPECT_EQ(played, 2);
  Frames(1);
  EXPECT_EQ(value, 3);

  // Goto applies the value at once, without waiting for a frame: 8 x 0.75 = 6.
  t.Goto(0.75f);
  EXPECT_EQ(value, 6);
  EXPECT_FALSE(t.IsPlaying());  // Goto leaves it paused unless told to play
  t.Goto(0.25f, true);
  EXPECT_EQ(value, 2);
  Frames(1);
  EXPECT_EQ(value, 3);

  t.Complete();
  EXPECT_EQ(value, 8);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(t.IsActive());  // auto-kill is off
  EXPECT_TRUE(t.IsComplete());
  t.Play();  // a completed tween needs a restart
  Frames(1);
  EXPECT_EQ(value, 8);

  t.Restart();
  EXPECT_EQ(value, 0);
  Frames(4);
  EXPECT_EQ(value, 4);
  Frames(4);
  EXPECT_EQ(completed, 2);
}

// The handle and the pointer are taken by value, so the coroutine keeps copies of its own; the
// bool must outlive the routine's last write.
eng::Routine AwaitTween(eng::Tween t, bool* done) {
  co_await t.WaitForCompletion();
  *done = true;
}

TEST_F(Tweening, ARoutineAwaitsATweenUntilItCompletesOrIsKilled) {
  bool completed = false, killed = false;
  auto finishing = Value(1, 0.5f);
  auto doomed = Value(1, 10);
  eng::Routines::Start(AwaitTween(finishing, &completed));
  eng::Routines::Start(AwaitTween(doomed, &killed));
  Frames(3);
  EXPECT_FALSE(completed);
  // The tween ends on the fourth frame; the spare ones let the routine resume.
  Frames(3);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(killed);
  // Killing ends the wait as well, so code after the await cannot take it as proof of completion.
  doomed.Kill();
  Frames(2);
  EXPECT_TRUE(killed);
}

}  // namespace
