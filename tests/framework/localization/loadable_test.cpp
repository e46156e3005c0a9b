/*
 * Checks how a loadable starts, finishes and describes itself. What a load request does depends on
 * the active scene and on whether an add handler is installed, so the tests set these up first,
 * make the request, then step frames until the routine has ended. The fixture's queue plays the
 * scene loader: a test takes the enumerator from it and starts it by hand. Byte strings and
 * address checks are plain calls that need no frames.
 */
#include "framework/core/loadable.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::SceneManagement::ILoadable;
using Tesk::SceneManagement::LoadableObject;
using Tesk::SceneManagement::RoutinePtr;

// Finishes after `frames` frames.
class FrameCounter final : public LoadableObject {
 public:
  FrameCounter(std::string id, int frames) : LoadableObject(std::move(id)), frames_(frames) {}
  // Fixed at one half, so the byte string has a known answer: half of 2048 bytes is 1024, shown as
  // "1/2 Kb".
  float progress() const override { return 0.5f; }
  void SetLength(int64_t bytes) { content_length = bytes; }
  int runs = 0;

 protected:
  RoutinePtr GetInstruction() override {
    // Counted here because a loadable can be reached both by its own start and by the queue; the
    // tests expect one run in total.
    ++runs;
    // The frame count is passed as an argument, not captured. The lambda is a temporary that dies
    // with this statement, and a coroutine reaches captures through the lambda object, while
    // parameters are copied into its own frame.
    return [](int frames) -> eng::Routine {
      for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
    }(frames_)
                                 .ToEnumerator();
  }

 private:
  int frames_;
};

class LoadableTest : public test::EngineTest {
 protected:
  // Called by the tests that want a loader, not from SetUp, since one test needs the path with no
  // handler installed.
  void QueueHere() {
    LoadableObject::SetAddLoadableHandler(
        [this](std::shared_ptr<ILoadable> l) { queued.push_back(std::move(l)); });
  }
  std::vector<std::shared_ptr<ILoadable>> queued;
};

TEST_F(LoadableTest, OnTheInitSceneItIsOnlyQueuedAndTheLoaderStartsIt) {
  QueueHere();
  // The active scene decides between queueing and starting, so it is set before the load request.
  eng::SceneManager::SetActiveScene(eng::SceneManager::CreateScene("InitScene"));
  auto loadable = std::make_shared<FrameCounter>("texts", 2);
  loadable->LoadOnZeroScene();
  ASSERT_EQ(queued.size(), 1u);
  // Nothing has run yet: the load begins only when the loader starts the enumerator.
  EXPECT_FALSE(loadable->loadPrepared());
  eng::Routines::Start(queued[0]->GetEnumerator());
  EXPECT_EQ(loadable->loadMode(), LoadableObject::modeLoadForNextScene);
  Frames(4);
  EXPECT_TRUE(loadable->isDone());
  EXPECT_EQ(loadable->runs, 1);
  // Asking again after the end logs an error and adds nothing to the queue.
  loadable->LoadForNextScene();
  EXPECT_EQ(queued.size(), 1u);
  EXPECT_EQ(Logged(eng::log::Level::Error,
                   "LoadableObject already loaded, but you try call LoadForNextScene()."),
            1);
}

TEST_F(LoadableTest, ElsewhereItStartsAtOnceAndTheLoaderOnlyWaits) {
  QueueHere();
  auto loadable = std::make_shared<FrameCounter>("texts", 2);
  loadable->LoadOnZeroScene();
  EXPECT_EQ(loadable->loadMode(), LoadableObject::modeLoadAsync);
  ASSERT_EQ(queued.size(), 1u);
  auto wait = queued[0]->GetEnumerator();
  // The load is already running, so the loader is handed a waiter instead of the routine. Starting
  // it must not load a second time, hence one run below.
  EXPECT_NE(dynamic_cast<LoadableObject::WaitUntilDone*>(wait.get()), nullptr);
  eng::Routines::Start(wait);
  Frames(4);
  EXPECT_TRUE(loadable->isDone());
  EXPECT_EQ(loadable->runs, 1);
}

TEST_F(LoadableTest, WithoutASceneLoaderAQueuedLoadableRunsAtOnce) {
  auto loadable = std::make_shared<FrameCounter>("texts", 1);
  loadable->LoadForNextScene();
  EXPECT_TRUE(loadable->loadPrepared());
  Frames(3);
  EXPECT_TRUE(loadable->isDone());
}

TEST_F(LoadableTest, BytesAreShownInTheUnitOfTheTotal) {
  // The total picks the unit and both numbers are divided by it: 3407872 / 1048576 = 3.25, while
  // 1536 bytes are about 0.001 Mb and show as 0. A total of 1000 is under 1024 and stays in bytes.
  EXPECT_EQ(LoadableObject::BytesToString(1536, 3407872), "0/3.25 Mb");
  EXPECT_EQ(LoadableObject::BytesToString(512, 1000), "512/1000 b");
  EXPECT_EQ(LoadableObject::BytesToString(1536, 3072), "1.5/3 Kb");
  EXPECT_EQ(LoadableObject::BytesToString(0, 0), "0/0 b");
  FrameCounter loadable("x", 0);
  // With no length set there is nothing to show, so the string is empty.
  EXPECT_EQ(loadable.GetProgressBytesString(), "");
  loadable.SetLength(2048);
  EXPECT_EQ(loadable.GetProgressBytesString(), "1/2 Kb");
}

TEST_F(LoadableTest, OnlyWellFormedHttpsAddressesAreUrls) {
  // The scheme matches in either case and the host must not be empty. A port needs digits and
  // nothing else after the colon; a user part, a space or a tab makes the address invalid. A query
  // may follow the host directly.
  for (auto [id, valid] :
       {std::pair{"https://texts.example/lang/english", true},
        std::pair{"HTTPS://texts.example:8443/a", true}, std::pair{"http://texts.example/a", false},
        std::pair{"https://", false}, std::pair{"https://a b/c", false},
        std::pair{"LanguageText/Textenglish", false}, std::pair{"https://t.example?q=1#f", true},
        std::pair{"https://t.example:/a", false}, std::pair{"https://t.example:80x", false},
        std::pair{"https://user@t.example/", false}, std::pair{"https://t.example/a\tb", false},
        std::pair{"https:///a", false}}) {
    EXPECT_EQ(FrameCounter(id, 0).IsValidURL(), valid) << id;
  }
}

}  // namespace

namespace {

using Tesk::SceneManagement::LoadableAsyncOperation;

TEST_F(LoadableTest, AnOperationWrapperWithoutAnOperationIsDoneAndCallsBackAtOnce) {
  int calls = 0;
  auto wrapper = Tesk::SceneManagement::LoadableExtensions::OnComplete(
      nullptr, [&](eng::AsyncOperation* op) { calls += op == nullptr; });
  EXPECT_TRUE(wrapper->isDone());
  EXPECT_EQ(wrapper->identifier(), "");
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(wrapper->OnComplete(nullptr), std::invalid_argument);
}

TEST_F(LoadableTest, ARoutineLoadableRunsItsRoutine) {
  int steps = 0;
  auto loadable =
      std::make_shared<LoadableObject::LoadableEnumerator>("routine",
                                                           [](int& n) -> eng::Routine {
                                                             ++n;
                                                             co_await eng::NextFrame{};
                                                             ++n;
                                                           }(steps)
                                                                             .ToEnumerator());
  loadable->LoadAsync();
  Frames(3);
  EXPECT_TRUE(loadable->isDone());
  EXPECT_EQ(steps, 2);
  // Progress stays below 1 even after the end, so isDone() is what tells that a routine has
  // finished.
  EXPECT_GE(loadable->progress(), 0.f);
  EXPECT_LT(loadable->progress(), 1.f);
}

}  // namespace
