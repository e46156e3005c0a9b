/*
 * Builds sequences out of small tweens, steps the engine by frames of 1/8 s and compares the
 * tweened values with those their place on the timeline gives. The cases cover how pieces are
 * placed, looping, nesting, killing and what a sequence refuses to take. Exact comparisons work
 * because the times and fractions are sums of powers of two.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
namespace Tweens = eng::Tweens;

class Sequences : public test::TweenTest {
 protected:
  // The tween holds `v` by reference through both lambdas, so the float has to outlive each step
  // the tween takes. Linear keeps halfway in time halfway in value.
  Tween Of(float& v, float end, float seconds) {
    return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, seconds)
        .SetEase(Ease::Linear);
  }
};

TEST_F(Sequences, AppendJoinInsertIntervalAndCallbackPlaceThingsOnOneTimeline) {
  float a = 0, b = 0, c = 0, d = 0;
  int marks = 0;
  auto seq = Tweens::NewSequence()
                 .Append(Of(a, 1, 0.5f))            // 0 .. 0.5
                 .Join(Of(b, 1, 0.25f))             // 0 .. 0.25
                 .AppendInterval(0.25f)             // 0.5 .. 0.75
                 .AppendCallback([&] { ++marks; })  // 0.75
                 .Append(Of(c, 1, 0.5f))            // 0.75 .. 1.25
                 .Insert(0.25f, Of(d, 1, 0.25f));   // 0.25 .. 0.5
  EXPECT_EQ(seq.Duration(), 1.25f);
  // The tweens taken in no longer count by themselves; only the sequence does.
  EXPECT_EQ(Tweens::ActiveCount(), 1);

  Frames(1);
  EXPECT_EQ(a, 0.25f);
  EXPECT_EQ(b, 0.5f);
  EXPECT_EQ(d, 0);
  // Now at 0.375 s: a is 0.375 / 0.5 = 0.75 along, and d, which began at 0.25 s, is halfway.
  Frames(2);
  EXPECT_EQ(a, 0.75f);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(d, 0.5f);
  Frames(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(marks, 0);
  Frames(1);
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(c, 0);
  Frames(2);
  EXPECT_EQ(c, 0.5f);
  Frames(2);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(marks, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, PrependAndPrependIntervalPushTheRestLater) {
  float a = 0, b = 0;
  auto seq = Tweens::NewSequence();
  // Each prepend shifts what is already there, so the last one comes first: wait until 0.25 s, b
  // until 0.5 s, a until 0.75 s.
  seq.Append(Of(a, 1, 0.25f)).Prepend(Of(b, 1, 0.25f)).PrependInterval(0.25f);
  EXPECT_EQ(seq.Duration(), 0.75f);
  Frames(2);
  EXPECT_EQ(b, 0);
  Frames(1);
  EXPECT_EQ(b, 0.5f);
  EXPECT_EQ(a, 0);
  Frames(2);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 0.5f);
}

TEST_F(Sequences, ATweenReadsItsStartWhenTheSequenceReachesIt) {
  auto& t = eng::GameObject::Create("mover")->transform();
  Tweens::NewSequence()
      .Append(Tweens::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMoveX(t, 3, 0.25f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMoveX(t, 2, 0.25f).SetRelative().SetDelay(0.25f));
  // At 0.375 s the second move is halfway from 1 to 3. Had it read its start when created, at 0, x
  // would be 1.5.
  Frames(3);
  EXPECT_EQ(t.localPosition().x, 2);
  Frames(2);
  EXPECT_EQ(t.localPosition().x, 3);  // the relative move waits out its delay
  Frames(3);
  EXPECT_EQ(t.localPosition().x, 5);
}

TEST_F(Sequences, CallbacksFireOnceEachTimeTheyArePassed) {
  struct Case {
    LoopType type;
    int at_start, at_end;
  };
  // Yoyo: the turning points are passed once, so each callback fires every other loop.
  for (Case k : {Case{LoopType::Restart, 3, 3}, Case{LoopType::Yoyo, 2, 2}}) {
    SCOPED_TRACE(int(k.type));
    int at_start = 0, at_end = 0, steps = 0, completed = 0;
    Tweens::NewSequence()
        .InsertCallback(0, [&] { ++at_start; })
        .AppendInterval(0.5f)
        .AppendCallback([&] { ++at_end; })
        .SetLoops(3, k.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_EQ(at_start, 1);
    // 14 frames in all, past the 12 that three loops of 0.5 s take. Yoyo passes the start at 0 and
    // 1 s and the end at 0.5 and 1.5 s, hence two of each.
    Frames(13);
    EXPECT_EQ(at_start, k.at_start);
    EXPECT_EQ(at_end, k.at_end);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(Sequences, AYoyoSequencePlaysItsTweensBackwards) {
  float a = 0, b = 0;
  Tweens::NewSequence().Append(Of(a, 1, 0.5f)).Append(Of(b, 1, 0.5f)).SetLoops(2, LoopType::Yoyo);
  Frames(10);  // 0.25 s back from the end
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0.5f);
  // At 1.75 s the sequence is back at 0.25 s of its timeline: a is half undone and b fully.
  Frames(4);
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0);
  Frames(2);
  EXPECT_EQ(a, 0);
}

TEST_F(Sequences, AnEndlessPulseOnRealTimeReturnsToRestEachCycle) {
  auto& t = eng::GameObject::Create("button")->transform();
  int cycles = 0;
  Tweens::NewSequence()
      .Append(Tweens::Scale(t, 1.2f, 0.25f).SetLoops(6, LoopType::Yoyo))
      .AppendInterval(2)
      .SetLoops(-1)
      .SetUpdate(eng::TweenClock::Unscaled)
      .OnStepComplete([&] { ++cycles; });
  eng::Time::SetTimeScale(0);  // the game is paused; the button still pulses
  for (int cycle = 0; cycle < 3; ++cycle) {
    Frames(1);
    EXPECT_GT(t.localScale().x, 1);
    Frames(13);  // into the wait
    // Six yoyo loops of 0.25 s end where they began, at 1.5 s, so the wait that follows is spent
    // at rest.
    EXPECT_EQ(t.localScale().x, 1);
    Frames(14);  // the cycle is 3.5 s
  }
  EXPECT_EQ(cycles, 3);
}

TEST_F(Sequences, ARestartingSequenceRewindsItsTweens) {
  float a = 0;
  Tweens::NewSequence().Append(Of(a, 1, 0.5f)).AppendInterval(0.25f).SetLoops(2);
  // Exactly at the end of the first loop the end value still shows; the rewind comes with a later
  // step.
  Frames(6);
  EXPECT_EQ(a, 1);
  Frames(2);  // 0.25 s into the second loop
  EXPECT_EQ(a, 0.5f);
}

TEST_F(Sequences, TakeOnlyNewTweensAndOnlyBeforeTheyStart) {
  float a = 0, b = 0;
  auto tween = Of(a, 1, 1);
  auto first = Tweens::NewSequence().Append(tween);
  auto second = Tweens::NewSequence().Append(tween);  // already in the first
  EXPECT_EQ(second.Duration(), 0);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "sequence"), 1);

  Frames(1);
  first.Append(Of(b, 1, 0.25f));  // too late: the first is playing
  EXPECT_EQ(first.Duration(), 1);
  auto started = Of(b, 1, 1);
  Frames(1);
  Tweens::NewSequence().Append(started);
  EXPECT_TRUE(started.IsPlaying());  // still on its own

  // A tween inside a sequence is the sequence's to control.
  tween.Kill();
  EXPECT_TRUE(tween.IsActive());
  // Killing the owner kills the tweens it holds.
  first.Kill();
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(Sequences, KillingASequenceKeepsOrCompletesItsValues) {
  float a = 0, b = 0;
  int completed = 0;
  auto make = [&] {
    a = b = 0;
    return Tweens::NewSequence().Append(Of(a, 1, 0.5f)).Append(Of(b, 1, 0.5f)).OnComplete([&] {
      ++completed;
    });
  };
  auto kept = make();
  Frames(2);
  kept.Kill();
  Frames(2);
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(completed, 0);

  auto done = make();
  Frames(2);
  // Kill(true) first jumps to the end, so b gets its end value though its turn had not come.
  done.Kill(true);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(Sequences, OneOfOnlyCallbacksRunsThemAtOnceAndCompletes) {
  std::string order;
  auto seq = Tweens::NewSequence()
                 .AppendCallback([&] { order += 'a'; })
                 .AppendCallback([&] { order += 'b'; })
                 .OnComplete([&] { order += '.'; });
  // A sequence of zero length: both callbacks run in the order added, then completion, all in one
  // frame.
  Frames(1);
  EXPECT_EQ(order, "ab.");
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, NestInsideOtherSequences) {
  float a = 0, b = 0;
  auto inner = Tweens::NewSequence().Append(Of(a, 1, 0.25f)).SetLoops(2, LoopType::Yoyo);
  auto outer = Tweens::NewSequence().Append(inner).Append(Of(b, 1, 0.25f));
  // The inner loops count: 2 x 0.25 s, then 0.25 s for b.
  EXPECT_EQ(outer.Duration(), 0.75f);
  Frames(3);
  EXPECT_EQ(a, 0.5f);
  Frames(1);
  EXPECT_EQ(a, 0);
  Frames(1);
  EXPECT_EQ(b, 0.5f);
}

}  // namespace
