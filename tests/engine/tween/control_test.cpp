/*
 * Checks how running tweens are stopped, paused and found again, by handle, target, id or all at
 * once, and what becomes of them when their object is destroyed, a callback throws or the engine
 * shuts down. Tweens are started, a few frames are run, and then values, callback counts and
 * active counts are compared. A frame advances 0.125 seconds, so a tween of one second takes
 * eight.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

namespace {

using eng::Ease;
using eng::Tween;
namespace Tweens = eng::Tweens;

// A value on a scene object, tweened through its own getter and setter.
struct Gauge : eng::Component {
  float fill = 0;
};

class Control : public test::TweenTest {
 protected:
  // Linear easing makes the value equal to the share of time passed. The target ties the tween to
  // the gauge, so it can be found through the gauge and is dropped once that is destroyed; the
  // lambdas hold only a bare pointer.
  Tween Fill(Gauge* g, float end, float seconds) {
    return Tweens::To<float>([g] { return g->fill; }, [g](float v) { g->fill = v; }, end, seconds)
        .SetEase(Ease::Linear)
        .SetTarget(g);
  }
  Gauge* NewGauge() { return eng::GameObject::Create("gauge")->AddComponent<Gauge>(); }
};

TEST_F(Control, KillByTargetWithOrWithoutCompleting) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    Gauge* g = NewGauge();
    int completed = 0, killed = 0;
    Fill(g, 1, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    auto other = Fill(NewGauge(), 1, 1);
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(g));
    EXPECT_EQ(Tweens::Kill(g, complete), 1);
    // Two frames are 0.25 of the second. Completing jumps to the end value first and calls
    // OnComplete, while OnKill is called either way.
    EXPECT_EQ(g->fill, complete ? 1 : 0.25f);
    EXPECT_EQ(completed, complete ? 1 : 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(Tweens::IsTweening(g));
    EXPECT_TRUE(other.IsPlaying());
    // Removes the tween on the other gauge, which would otherwise run on into the second pass.
    Tweens::KillAll();
  }
}

TEST_F(Control, KillByIdOrAll) {
  Value(1, 1).SetId(7);
  Value(1, 1).SetId(7);
  Value(1, 1).SetId("fade");
  auto plain = Value(1, 1);
  EXPECT_EQ(Tweens::KillById(8), 0);
  EXPECT_EQ(Tweens::KillById(7), 2);
  // A string id has to match as a whole; a prefix finds nothing.
  EXPECT_EQ(Tweens::KillById("fad"), 0);
  EXPECT_EQ(Tweens::KillById("fade"), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  // Passing true completes the last tween before killing it, which is why the value ends at 1.
  EXPECT_EQ(Tweens::KillAll(true), 1);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(plain.IsActive());
}

TEST_F(Control, KillByTargetReachesTheSequencesAnimatingIt) {
  auto* go = eng::GameObject::Create("panel");
  auto seq =
      Tweens::NewSequence().AppendInterval(0.25f).Append(Tweens::ScaleX(go->transform(), 2, 1));
  // The sequence has no target of its own and is still in its interval, yet it is found through
  // the tween waiting inside it. The count is 1, for the sequence as a whole.
  EXPECT_EQ(Tweens::Pause(go), 1);
  EXPECT_FALSE(seq.IsPlaying());
  EXPECT_EQ(Tweens::Play(go), 1);
  // The tween was made on the transform, and both the game object and its transform lead to it.
  EXPECT_EQ(Tweens::Kill(go->transform()), 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Control, ATweenOnADestroyedObjectIsDroppedWithoutACall) {
  Gauge* g = NewGauge();
  int calls = 0;
  auto t = Fill(g, 1, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] {
    ++calls;
  });
  // One waiting out its delay, a paused one and a sequence holding one: all go with it.
  auto waiting = Fill(g, 1, 1).SetDelay(5).OnStart([&] { ++calls; });
  auto paused = Fill(g, 1, 1).OnPlay([&] { ++calls; });
  paused.Pause();
  // The first tween in the sequence has nothing to do with the gauge, but one dead target takes
  // the whole sequence with it.
  auto seq =
      Tweens::NewSequence().Append(Value(1, 1)).Append(Fill(g, 1, 1)).OnKill([&] { ++calls; });
  Frames(1);
  eng::Destroy(g->gameObject());
  Frames(1);  // destroyed at the end of this frame; the tweens find out on their next step
  // Updates before the destruction are legitimate calls, so counting starts again here.
  calls = 0;
  Frames(10);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(waiting.IsActive());
  EXPECT_FALSE(paused.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Control, AnObjectDestroyedInsideASequenceIsNeverTouchedAgain) {
  auto* go = eng::GameObject::Create("ball");
  int later = 0;
  // The first move fills one frame, then the callback deletes the object while the sequence is
  // still being stepped. The second move must notice that before it uses the transform, and the
  // last callback must not be reached.
  Tweens::NewSequence()
      .Append(Tweens::MoveX(go->transform(), 1, 0.125f))
      .AppendCallback([go] { eng::DestroyImmediate(go); })
      .Append(Tweens::MoveX(go->transform(), 2, 0.125f))
      .AppendCallback([&] { ++later; });
  Frames(4);  // the destruction and the tween after it fall in one step
  EXPECT_EQ(later, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Control, WithoutSafeModeADropIsReported) {
  // The tween is still dropped with safe mode off; the difference checked here is the warning.
  Tweens::Setup({.safe_mode = false});
  Gauge* g = NewGauge();
  Fill(g, 1, 1);
  eng::DestroyImmediate(g->gameObject());
  Frames(1);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "target was destroyed"), 1);
}

TEST_F(Control, PauseAllRemembersWhatItPausedSoOnlyThoseResume) {
  auto a = Value(1, 1), b = Value(1, 1), held = Value(1, 1);
  held.Pause();
  std::vector<Tween> paused;
  // The list receives only tweens that this call paused. The one already held is left out, so
  // resuming from the list does not wake it.
  EXPECT_EQ(Tweens::PauseAll(&paused), 2);
  ASSERT_EQ(paused.size(), 2u);
  EXPECT_FALSE(a.IsPlaying());
  for (Tween& t : paused) t.Play();
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_FALSE(held.IsPlaying());
  // Only the held tween was still paused, so the count is 1.
  EXPECT_EQ(Tweens::PlayAll(), 1);
}

TEST_F(Control, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  int completed = 0;
  Value(1, 0.25f).OnUpdate([] { throw std::runtime_error("broken handler"); }).OnComplete([&] {
    ++completed;
  });
  Frames(2);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completed, 1);
  // A tween of 0.25 seconds updates on two frames and throws on both, and neither exception keeps
  // it from completing.
  EXPECT_EQ(Logged(eng::log::Level::Exception, "broken handler"), 2);
}

TEST_F(Control, AnOldHandleNeverReachesTheTweenThatReusedItsRecord) {
  auto old = Value(1, 1);
  old.Kill();
  float other = 0;
  auto fresh = Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1);
  // The new tween sits at the same index as the old one, so an index alone cannot tell the two
  // handles apart.
  EXPECT_EQ(fresh.ref().index, old.ref().index);
  EXPECT_FALSE(old.IsActive());
  old.Kill();
  old.Pause();
  // If these calls got through, the new tween would loop forever or fail the test on completing.
  old.SetLoops(-1).OnComplete([] { FAIL(); });
  EXPECT_TRUE(fresh.IsPlaying());
  Frames(8);
  EXPECT_EQ(other, 1);
}

TEST_F(Control, CallbacksMayKillTweensAndMakeNewOnes) {
  float a = 0;
  Tween self;
  // The callback captures the handle by reference, and the assignment is done before the first
  // frame runs it. The kill happens during the tween's own update, so only one new tween is made.
  self = Value(1, 1).OnUpdate([&] {
    self.Kill();
    Tweens::To<float>([&] { return a; }, [&](float v) { a = v; }, 1, 0.25f);
  });
  Frames(1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(a, 0);  // the new tween starts on the next step
  Frames(2);
  EXPECT_EQ(a, 1);
}

TEST_F(Control, ThePoolsGrowPastTheirCapacity) {
  Tweens::Setup({.tween_capacity = 2, .sequence_capacity = 1, .verbose = true});
  int completed = 0;
  // More than any pool of this program holds by now: they never shrink.
  for (int i = 0; i < 400; ++i) Value(1, 0.25f).OnComplete([&] { ++completed; });
  for (int i = 0; i < 30; ++i)
    Tweens::NewSequence().Append(Value(1, 0.25f)).OnComplete([&] { ++completed; });
  // 400 single tweens and 30 sequences; the tween inside each sequence takes a record too but is
  // not counted.
  EXPECT_EQ(Tweens::ActiveCount(), 430);
  EXPECT_GT(Logged(eng::log::Level::Info, "growing"), 0);
  Frames(2);
  // The inner tweens carry no callback, so this is one call for each of the 430.
  EXPECT_EQ(completed, 430);
}

TEST_F(Control, EngineShutdownDropsEveryTweenWithoutACall) {
  int calls = 0;
  Value(1, 1).OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
  Frames(1);
  // Unlike a kill, shutdown calls neither OnKill nor OnComplete.
  eng::Engine::Shutdown();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(calls, 0);
}

}  // namespace
