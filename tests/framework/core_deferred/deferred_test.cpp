/*
 * Checks work that is put off to a later moment: the next-frame queue, delayed and repeating
 * calls, routines tied to a scene and smooth movers. Callbacks note their names or values in
 * lists, the test steps frames of 0.02 s, and the lists are compared with what should have run by
 * then. Calls from another thread enter through the dispatcher and are run by the main thread's
 * frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/core/delayed_call_handler.h"
#include "framework/core/do_smooth_instruction.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/routine_runner.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::Action;
using Tesk::NextFrameCall;
using Tesk::RoutineRunner;
namespace Delayed = Tesk::DelayedCallHandler;

struct Deferred : test::EngineTest {
  std::vector<std::string> calls;
  // The action holds a pointer to this fixture, so it must not run after the test is over.
  Action Note(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
};

TEST_F(Deferred, NextFrameCallsRunInOrderAndOneTimeCallsOnce) {
  Action once = Note("once");
  // The same Action object is queued three times and has to be recognised as one. Together with a,
  // b and c that leaves four calls from six additions.
  for (int i = 0; i < 3; ++i) NextFrameCall::AddOneTimeCall(once);
  NextFrameCall::Add(Note("a"));
  NextFrameCall::Add(Note("b"));
  NextFrameCall::Add(Note("c"));
  EXPECT_TRUE(NextFrameCall::Contains(once));
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "a", "b", "c"}));
  EXPECT_FALSE(NextFrameCall::Contains(once));
  // A second frame shows that the queue was emptied and nothing runs twice.
  Frames(1);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(Deferred, AnActionThatQueuesItselfRunsOncePerFrame) {
  int runs = 0;
  // The function is declared before it is assigned so that its body can refer to itself and queue
  // itself again.
  std::function<void()> again;
  again = [&] {
    ++runs;
    // An action queued while the queue is being run waits for the next frame. Running it in the
    // same pass would never end.
    NextFrameCall::Add(again);
  };
  NextFrameCall::Add(again);
  Frames(5);
  EXPECT_EQ(runs, 5);
}

TEST_F(Deferred, AThrowingActionIsLoggedAndTheDrainGoesOn) {
  NextFrameCall::Add([] { throw std::runtime_error("bad call"); });
  NextFrameCall::Add(Note("after"));
  // An empty action is accepted into the queue and reported as an error when its turn comes.
  NextFrameCall::Add(Action());
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"after"});
  EXPECT_EQ(Logged(eng::log::Level::Exception, "bad call"), 1);
  EXPECT_EQ(Logged(eng::log::Level::Error, "NextFrameCall Please remove call to empty Action"), 1);
}

TEST_F(Deferred, ActionsFromAWorkerThreadRunOnTheMainThread) {
  NextFrameCall::Add([] {});  // the agent exists before the worker queues
  Frames(1);
  std::thread::id ran_on;
  std::thread worker([&] { Tesk::MainThreadDispatcher::Enqueue([&] { ran_on = std::this_thread::get_id(); }); });
  // Joining first guarantees that the action is queued before the frame runs, and it keeps the
  // frame from racing with the worker.
  worker.join();
  Frames(1);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_EQ(Logged(eng::log::Level::Exception, "NextFrameCall"), 0) << "the agent was there";
}

TEST_F(Deferred, SavePrefsFromManyCallersFlushesOnceNextFrame) {
  eng::Prefs::SetInt("BestScore", 12);
  for (int i = 0; i < 3; ++i) NextFrameCall::SavePrefs();
  // The calls only ask for a save, so the preferences are still unsaved until the frame.
  EXPECT_TRUE(eng::Prefs::Dirty());
  Frames(1);
  EXPECT_FALSE(eng::Prefs::Dirty());
  // Reading the file back proves that the values reached the disk and that the flag was not merely
  // cleared.
  auto text = eng::Files::Read(dataDir() + "/data/prefs.json", eng::ReadLimits::kPreferences);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("BestScore"), std::string::npos);
}

TEST_F(Deferred, InvokeShorterThanAFrameGoesToTheNextFrame) {
  Frames(1);  // a frame time exists
  // A delay of 0 is shorter than a frame, so the action goes to the next-frame queue and the
  // returned handle tests false.
  EXPECT_FALSE(Delayed::Invoke(Note("now"), 0));
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"now"});
  // The delay of 1 is valid here, so it is the empty action that is refused. On the next line it
  // is the period of 0.
  EXPECT_THROW(Delayed::Invoke(Action(), 1), std::invalid_argument);
  EXPECT_THROW(Delayed::InvokeRepeating(Note("x"), 0), std::invalid_argument);
  EXPECT_THROW(Delayed::InvokeRepeating(Action(), 1), std::invalid_argument);
}

TEST_F(Deferred, DelayedCallsCountTheirOwnClock) {
  eng::Time::SetTimeScale(0);  // the game is paused
  Delayed::DelayedCall(Note("real"), 0.1f);
  Delayed::DelayedCallScaled(Note("scaled"), 0.1f);
  // Ten frames are 0.2 s of real time, twice the delay, while the scaled clock has not moved at
  // all.
  Frames(10);
  EXPECT_EQ(calls, std::vector<std::string>{"real"});
  eng::Time::SetTimeScale(1);
  Frames(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Deferred, ARepeatingWaitWhoseCallbackThrowsKeepsRepeating) {
  int calls_made = 0;
  RoutineRunner::Start(eng::Yield::Seconds(0.04f), [&] {
    ++calls_made;
    throw std::runtime_error("tick failed");
  }, false, true);
  // The exception must not end the routine. Five calls fit into ten frames, and the check accepts
  // four to allow for rounding.
  Frames(10);  // 0.2 s: a call every other frame
  EXPECT_GE(calls_made, 4);
  // One log entry per call shows that no exception was lost.
  EXPECT_EQ(Logged(eng::log::Level::Exception, "tick failed"), calls_made);
}

TEST_F(Deferred, RepeatingRealtimeWaitRestartsItsClock) {
  auto h = Delayed::InvokeRepeating(Note("tick"), 0.1f, true);
  // A period of 0.1 s is five frames, so ticks fall due around frames 5, 10, 15, 20 and 25; the
  // 26th leaves some slack.
  Frames(26);  // 0.52 s
  EXPECT_EQ(calls.size(), 5u);
  RoutineRunner::Stop(h);
  Frames(10);
  EXPECT_EQ(calls.size(), 5u);
}

TEST_F(Deferred, SceneBoundRoutinesEndWithTheirScene) {
  eng::SceneManager::Register("Next", [](eng::Scene&) {});
  // The last argument decides whether the call outlives its scene: false ties it to the scene,
  // true keeps it.
  Delayed::DelayedCall(Note("scene"), 0.1f, false);
  Delayed::DelayedCall(Note("kept"), 0.1f, true);
  // The scene changes before either delay has run out, so the scene-bound call is dropped while
  // still waiting.
  eng::SceneManager::LoadScene("Next");
  Frames(10);
  EXPECT_EQ(calls, std::vector<std::string>{"kept"});
  // A new scene runner is made for the next scene-bound start, and Stop reaches it.
  auto h = Delayed::DelayedCall(Note("stopped"), 0.1f, false);
  RoutineRunner::Stop(h);
  Frames(10);
  EXPECT_EQ(calls, std::vector<std::string>{"kept"});
}

TEST_F(Deferred, OnCompleteFollowsAnotherRoutine) {
  auto first = Delayed::DelayedCall(Note("first"), 0.05f);
  // The follower is attached while the first routine is still waiting, and runs after it.
  Tesk::RoutineExtensions::OnComplete(first, Note("then"));
  Frames(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "then"}));
}

TEST_F(Deferred, SmoothMoverYoyoRisesFallsAndCompletesOnce) {
  std::vector<float> values;
  int completes = 0;
  auto mover = Tesk::DoSmoothInstruction::Create(0.f, 1.f, 1.f, [&](float v) { values.push_back(v); });
  // Two passes with yoyo are one rise and one fall, and completion is reported after both, not
  // after each.
  mover->SetLoop(2, true).OnComplete([&] { ++completes; });
  RoutineRunner::Start(mover);
  Frames(120);
  EXPECT_EQ(completes, 1);
  // The highest value splits the list: up to it the values may not fall, and from it on they may
  // not rise.
  auto peak = std::max_element(values.begin(), values.end());
  EXPECT_NEAR(*peak, 1.f, 1e-5);  // within the mover's own tolerance of the target
  EXPECT_TRUE(std::is_sorted(values.begin(), peak + 1));
  EXPECT_TRUE(std::is_sorted(peak, values.end(), std::greater<float>()));
  EXPECT_FLOAT_EQ(values.back(), 0.f);
  // Each 1 s pass takes 50 frames, and the step made at the start adds one value: 2 * 50 + 1 =
  // 101.
  EXPECT_NEAR(float(values.size()), 101.f, 2.f);  // two passes of fifty frames
}

TEST_F(Deferred, SmoothMoverWithNoDurationJumpsAndCompletesAtItsFirstStep) {
  std::vector<eng::Vec3> values;
  int completes = 0;
  auto mover = Tesk::DoSmoothInstruction::Create(eng::Vec3{0, 0, 0}, eng::Vec3{3, 4, 0}, 0,
                                                 [&](eng::Vec3 v) { values.push_back(v); });
  mover->OnComplete([&] { ++completes; });
  auto h = RoutineRunner::Start(mover);
  // The mover finishes inside Start, so the handle is already idle before any frame has passed.
  EXPECT_FALSE(h.running());
  EXPECT_EQ(values, std::vector<eng::Vec3>{(eng::Vec3{3, 4, 0})});
  EXPECT_EQ(completes, 1);
}

TEST_F(Deferred, SmoothMoverFromRunsBackwardsAndRestartLoops) {
  std::vector<float> values;
  auto mover = Tesk::DoSmoothInstruction::Create(0.f, 1.f, 0.1f, [&](float v) { values.push_back(v); });
  mover->From().SetLoop(2, false);
  RoutineRunner::Start(mover);
  Frames(20);
  // The first step runs at the start, before any time has passed; then from 1 down to 0
  // (the start value), and the restart begins at the start value: 0 stays.
  ASSERT_GE(values.size(), 3u);
  EXPECT_FLOAT_EQ(values[0], 1.f);
  // One frame covers 0.02 of 0.1 s, a fifth of the way, so the value goes from 1 to 0.8.
  EXPECT_FLOAT_EQ(values[1], 0.8f);
  EXPECT_FLOAT_EQ(values.back(), 0.f);
}

}  // namespace
