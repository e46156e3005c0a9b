/*
 * Tests routines, which are coroutines or step objects that the engine moves forward frame by
 * frame. Starting one runs it at once up to its first wait, and the object it waits on decides in
 * which frame or phase it goes on. Handles tell whether a routine still runs and let another one
 * wait for it. The routines write through pointers to the test's locals, so those locals have to
 * outlive the frames in which the routines run.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

struct Host : eng::Component {};

using Routines = test::EngineTest;

// Waits after each step, the last one included, so with 3 steps n reaches 3 in the second frame
// and the routine ends in the third.
eng::Routine Count(int* n, int steps) {
  for (int i = 0; i < steps; ++i) {
    ++*n;
    co_await eng::NextFrame{};
  }
}

// Notes the unscaled time whichever clock it waited on, so both results can be compared on one
// scale.
eng::Routine WaitThen(float seconds, bool realtime, float* at) {
  if (realtime)
    co_await eng::WaitSecondsRealtime{seconds};
  else
    co_await eng::WaitSeconds{seconds};
  *at = eng::Time::unscaledTime();
}

TEST_F(Routines, RunToTheFirstWaitAtOnceThenOnceAFrame) {
  auto* host = eng::GameObject::Create("h")->AddComponent<Host>();
  int n = 0;
  auto handle = host->StartRoutine(Count(&n, 3));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(handle.running());
  Frames(1);
  EXPECT_EQ(n, 2);
  Frames(5);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(handle.running());
}

TEST_F(Routines, SecondsWaitOnTheirClock) {
  auto* host = eng::GameObject::Create("h")->AddComponent<Host>();
  float scaled_at = -1, real_at = -1;
  eng::Time::SetTimeScale(0.5f);
  host->StartRoutine(WaitThen(0.1f, false, &scaled_at));
  host->StartRoutine(WaitThen(0.1f, true, &real_at));
  Frames(20);
  // The tolerance is a little over one frame, since a wait can end only on a frame.
  EXPECT_NEAR(real_at, 0.1f, 0.021f);    // five frames of 0.02 s
  EXPECT_NEAR(scaled_at, 0.2f, 0.021f);  // half speed: ten frames
  eng::Time::SetTimeScale(1);
}

TEST_F(Routines, EndWithTheirHostDestroyedOrDeactivated) {
  auto* a = eng::GameObject::Create("a")->AddComponent<Host>();
  auto* b = eng::GameObject::Create("b")->AddComponent<Host>();
  int na = 0, nb = 0;
  auto ha = a->StartRoutine(Count(&na, 100));
  auto hb = b->StartRoutine(Count(&nb, 100));
  eng::DestroyImmediate(a->gameObject());
  b->gameObject()->SetActive(false);
  Frames(3);
  EXPECT_FALSE(ha.running());
  EXPECT_FALSE(hb.running());
  // The 1 comes from the step taken inside StartRoutine; no frame added another.
  EXPECT_EQ(na, 1);
  EXPECT_EQ(nb, 1);
  // Disabling only the component keeps its routines going.
  b->gameObject()->SetActive(true);
  b->set_enabled(false);
  auto hc = b->StartRoutine(Count(&nb, 100));
  Frames(2);
  EXPECT_TRUE(hc.running());
  // One from the first routine, one from starting the second, and two from the frames: 4.
  // Activating the object again did not bring the first routine back, or there would be more.
  EXPECT_EQ(nb, 4);
  // An inactive host starts nothing.
  b->gameObject()->SetActive(false);
  // The returned handle tests false when nothing was started.
  EXPECT_FALSE(b->StartRoutine(Count(&nb, 1)));
}

eng::Routine Outer(std::vector<std::string>* log, eng::RoutineHandle other) {
  log->push_back("outer start");
  // The log is passed as a parameter, which is copied into the coroutine's own frame. A capture
  // would live in the lambda object instead and be lost with it.
  co_await [](std::vector<std::string>* l) -> eng::Routine {
    l->push_back("inner 1");
    co_await eng::NextFrame{};
    l->push_back("inner 2");
  }(log);
  log->push_back("after inner");
  co_await other;
  log->push_back("after handle");
  co_await eng::EndOfFrame{};
  log->push_back("end of frame");
  co_await eng::WaitFixedUpdate{};
  log->push_back("fixed");
}

TEST_F(Routines, WaitForOtherRoutinesHandlesAndFramePhases) {
  auto* host = eng::GameObject::Create("h")->AddComponent<Host>();
  int n = 0;
  auto other = host->StartRoutine(Count(&n, 4));
  std::vector<std::string> log;
  host->StartRoutine(Outer(&log, other));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner 1"}));
  Frames(2);
  // The inner routine ends in the first frame and the outer goes on in that same frame. It then
  // waits for the other routine, whose four steps keep it running until the fourth frame.
  EXPECT_EQ(log.back(), "after inner");
  Frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner 1", "inner 2", "after inner",
                                           "after handle", "end of frame", "fixed"}));
}

TEST_F(Routines, StoppedByHandleAndAThrowingRoutineIsLogged) {
  auto* host = eng::GameObject::Create("h")->AddComponent<Host>();
  int n = 0;
  auto h = host->StartRoutine(Count(&n, 100));
  host->StopRoutine(h);
  Frames(2);
  EXPECT_EQ(n, 1);
  host->StartRoutine([]() -> eng::Routine {
    co_await eng::NextFrame{};
    throw std::runtime_error("routine failed");
  }());
  Frames(3);
  // The throw ends the routine, so it is logged once although more frames follow, and it no longer
  // counts as running.
  EXPECT_EQ(Logged(eng::log::Level::Exception, "routine failed"), 1);
  EXPECT_EQ(eng::Routines::RunningCount(), 0u);
}

eng::Routine EndAfter(int frames, int64_t* ended) {
  for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
  *ended = eng::Time::frameCount();
}

// Takes a pointer to the handle because the parent may start before the child exists. The handle
// is read only after the first wait, when the test has filled it in.
eng::Routine WakeAfter(const eng::RoutineHandle* child, int64_t* woke) {
  co_await eng::NextFrame{};  // by then the child has started
  co_await *child;
  *woke = eng::Time::frameCount();
}

TEST_F(Routines, AWaitingRoutineWakesInTheFrameItsChildEndsWhateverTheSlotOrder) {
  // Tries both orders because a walk over the slots passes a parent in a lower slot before its
  // child has ended, and it would then wake one frame late.
  for (bool parent_first : {true, false}) {
    SCOPED_TRACE(parent_first ? "the parent's slot below the child's" : "the parent's above");
    int64_t ended = -1, woke = -1;
    eng::RoutineHandle child, parent;
    if (parent_first) parent = eng::Routines::Start(WakeAfter(&child, &woke));
    child = eng::Routines::Start(EndAfter(3, &ended));
    if (!parent_first) parent = eng::Routines::Start(WakeAfter(&child, &woke));
    // Makes sure the slots really lie in the order this round is meant to test.
    EXPECT_EQ(parent.index() < child.index(), parent_first);
    Frames(5);
    // Without this, two routines that never finished would both leave -1 and pass the comparison
    // below.
    EXPECT_GT(ended, 0);
    EXPECT_EQ(woke, ended);
    EXPECT_EQ(eng::Routines::RunningCount(), 0u);
  }
}

// A hand-made step object: three steps, each a frame apart.
struct ThreeSteps : eng::IEnumerator {
  int steps = 0;
  // True means there is more to do: the calls return true, true, false, so steps stops at 3.
  bool MoveNext() override { return ++steps < 3; }
};

TEST_F(Routines, StepObjectsRunLikeCoroutines) {
  // Shared ownership lets the test read steps after the routine has ended.
  auto e = std::make_shared<ThreeSteps>();
  auto h = eng::Routines::Start(e);
  EXPECT_EQ(e->steps, 1);
  // More frames than are needed, to show that a finished object is not stepped again.
  Frames(5);
  EXPECT_EQ(e->steps, 3);
  EXPECT_FALSE(h.running());
}

}  // namespace
