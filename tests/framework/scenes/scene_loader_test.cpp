/*
 * Drives scene changes frame by frame and checks what the loader does on the way: it asks the
 * offers, runs the queued loadables, reports progress and activates the target. The fake loadables
 * and offers record how they were used, and some of them throw, hang or report nonsense to show
 * that a change still gets through. The loader's state is static, so tests reach it through
 * SceneLoaderBase and not through an object of their own. Many tests set the fade to zero and load
 * a starting scene first, then switch and run frames until the loader is idle.
 */
#include "framework/scenes/scene_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/time.h"
#include "framework/core/tesk_debug.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scene_offers.h"
#include "scenes_fixture.h"

namespace scenes_test {
namespace {

using Tesk::SceneManagement::ILoadable;
using Tesk::SceneManagement::ISceneOffer;
using Tesk::SceneManagement::LoadableObject;
using Tesk::SceneManagement::OfferReply;
using Tesk::SceneManagement::RoutinePtr;

// Loads for `frames` frames with the progress it is given; throws at `throw_at` when set.
class Work final : public LoadableObject {
 public:
  Work(std::string id, int frames, int throw_at = -1)
      : LoadableObject(std::move(id)), frames_(frames), throw_at_(throw_at) {}
  // Returns the plain field, so a test can put in any value, even one that is not a number. Before
  // the first step it reads 0.5, which makes an unstarted loadable look half done.
  float progress() const override { return reported; }
  float reported = 0.5f;
  // Counts the frames of work really done. It shows whether the loadable has started, and a total
  // above its frame count would show that it was run twice.
  int steps = 0;

 protected:
  RoutinePtr GetInstruction() override {
    // The lambda captures nothing and takes the object as a parameter, because a coroutine keeps
    // its parameters in its frame but not the captures of a temporary lambda. The pointer does not
    // own the object, so the Work must outlive its routine.
    return [](Work* self) -> eng::Routine {
      for (int i = 0; i < self->frames_; ++i) {
        // Thrown before the step is counted: with throw_at 3 the passes 0, 1 and 2 are counted,
        // and steps stays at 3.
        if (i == self->throw_at_) throw std::runtime_error("broken download");
        ++self->steps;
        // Grows evenly and ends at exactly 1: with 40 frames the first step reports 0.025 and the
        // last 40/40.
        self->reported = float(i + 1) / float(self->frames_);
        co_await eng::NextFrame{};
      }
    }(this)
                                 .ToEnumerator();
  }

 private:
  int frames_, throw_at_;
};

// Answers `reply` and notes the order it was asked in.
class Offer final : public ISceneOffer {
 public:
  Offer(int priority, std::vector<int>* asked, OfferReply reply = OfferReply::Skipped,
        std::string scene = {})
      : priority_(priority), asked_(asked), reply_(reply), scene_(std::move(scene)) {}
  bool IsEmpty() override { return false; }
  bool IsValid() override { return true; }
  int32_t priority() override { return priority_; }
  OfferReply TryShow(const std::string&, const std::string&) override {
    // Noted before a throw or a reply, so an offer that fails still appears in the order. The list
    // may be null when a test does not care about it.
    if (asked_) asked_->push_back(priority_);
    if (throws) throw std::runtime_error("offer failed");
    // Only an offer that answers ShownNoAds redirects the change to its own scene; the other
    // replies leave the target alone.
    if (reply_ == OfferReply::ShownNoAds) SceneLoaderBase::SetTargetScene(scene_);
    return reply_;
  }
  const std::vector<std::string>* ScenesList() override { return nullptr; }
  std::string OfferScene() override { return scene_; }
  bool throws = false;

 private:
  int priority_;
  std::vector<int>* asked_;
  OfferReply reply_;
  std::string scene_;
};

class SceneLoaderTest : public ScenesTest {};

TEST_F(SceneLoaderTest, StartingInTheInitSceneAppliesOneTransitionAtTheEndOfTheFirstFrame) {
  Tesk::Utility::TeskDebugExtensions::SetEnabled(Tesk::Utility::TeskDebug::SceneLoader, true);
  Load("InitScene");
  SceneLoaderBase::StaticAwake();
  EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
  // The transition appears only after this frame: StaticAwake alone does not put the loader into
  // loading. A second frame moves it from waiting to fading in.
  Frames(1);
  auto transition = SceneLoaderBase::GetTransitionHandler();
  ASSERT_TRUE(transition);
  EXPECT_EQ(transition->target_scene, "game");
  EXPECT_FLOAT_EQ(transition->fade_in_duration, Tesk::TeskSettings::settings().transition_duration);
  EXPECT_EQ(transition->phase(), TransitionHandler::Phase::WaitingToPrepare);
  Frames(1);
  EXPECT_EQ(transition->phase(), TransitionHandler::Phase::FadingIn);
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "game");
  EXPECT_EQ(Logged(eng::log::Level::Info, "Apply TransitionHandlerMain: game"), 1);
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "InitScene");
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1);
  EXPECT_TRUE(FramesUntil([] { return !ServiceFade::active(); }, 60)) << "the curtain opens";
}

TEST_F(SceneLoaderTest, WithNoFadeTheChangeStillTakesTwoFrames) {
  Duration(0);
  Load("other");
  ASSERT_TRUE(SceneLoaderBase::SwitchToScene("game"));
  int frames = 0;
  // The limit of 50 keeps a change that never finishes from hanging the test; the check of the
  // active scene then fails instead.
  while (SceneLoaderBase::IsLoadingLevel() && frames < 50) {
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 2);
  EXPECT_EQ(Active(), "game");
}

TEST_F(SceneLoaderTest, ASecondSwitchInTheSameFrameIsRefusedAndGetsTheFirst) {
  Load("other");
  auto first = SceneLoaderBase::SwitchToScene("game");
  auto second = SceneLoaderBase::SwitchToScene("other");
  // The refused call hands back the transition already running, so a caller gets something to wait
  // on, but its own target is dropped.
  EXPECT_EQ(first, second);
  EXPECT_EQ(
      Errors("There is still a transition to the scene, so the next transition is impossible!"), 1);
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "game");
}

TEST_F(SceneLoaderTest, NoSceneTargetsAreRefusedAndTheNextSwitchStillWorks) {
  Load("other");
  for (const char* target : {"", "None"}) {
    EXPECT_FALSE(SceneLoaderBase::SwitchToScene(target)) << target;
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
  }
  EXPECT_EQ(Errors("Switch to Null scene is impossible!"), 2);
  // Held by the test so that the same transition can be offered again after it has run.
  auto used = std::make_shared<Tesk::SceneManagement::TransitionHandlerMain>("game");
  ASSERT_TRUE(SceneLoaderBase::ApplyTransition(used));
  ASSERT_TRUE(UntilIdle());
  EXPECT_FALSE(SceneLoaderBase::ApplyTransition(used)) << "a transition is used once";
  EXPECT_EQ(Errors("The current transition is considered completed and cannot be reused."), 1);
}

TEST_F(SceneLoaderTest, OffersAreAskedHighestPriorityFirstAndOneThatThrowsIsSkipped) {
  std::vector<int> asked;
  SceneLoaderBase::AddOffer(std::make_shared<Offer>(50, &asked));
  auto throwing = std::make_shared<Offer>(80, &asked);
  throwing->throws = true;
  SceneLoaderBase::AddOffer(throwing);
  SceneLoaderBase::AddOffer(std::make_shared<Offer>(40, &asked));
  // A reply of Skipped passes the question on to the next offer, so all three are asked. They were
  // added as 50, 80, 40, which shows that priority and not insertion sets the order. The one at 80
  // throws, and the asking goes on to 50.
  EXPECT_EQ(SceneLoaderBase::CheckAllOffers("other", "game"), OfferReply::Skipped);
  EXPECT_EQ(asked, (std::vector<int>{80, 50, 40}));
  EXPECT_EQ(Logged(eng::log::Level::Exception, "offer"), 1);
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "other");
}

TEST_F(SceneLoaderTest, AnOfferSceneIsShownInPlaceOfTheTargetAndCompletingResumesTheTarget) {
  Duration(0);
  Load("other");
  auto offer = std::make_shared<Offer>(60, nullptr, OfferReply::ShownNoAds, "InitScene");
  SceneLoaderBase::AddOffer(offer);
  SceneLoaderBase::SwitchToScene("game");
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "InitScene");
  // The wanted target is put aside while the offer's scene is up, and the previous scene stays
  // "other", so the offer's scene does not enter the history.
  EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), "game");
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "other");
  EXPECT_FALSE(SceneLoaderBase::TrySetPreviousSceneName("InitScene")) << "an offer's scene";
  EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "other");
  // Taken out before completing, because this offer would answer ShownNoAds again if the resumed
  // change asked it. The local shared pointer keeps it alive for the next call.
  SceneLoaderBase::RemoveOffer(offer.get());
  Tesk::SceneManagement::SceneOfferExtension::CompleteOffer(offer.get());
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "game");
}

TEST_F(SceneLoaderTest, CompletingAnOfferWithNothingPutAsideGoesToThePreviousScene) {
  Duration(0);
  Load("other");
  SceneLoaderBase::SwitchToScene("game");
  ASSERT_TRUE(UntilIdle());
  ASSERT_EQ(SceneLoaderBase::GetPreviousSceneName(), "other");
  // No offer scene was shown, so no target is suspended, and the loader falls back on the previous
  // scene, "other".
  Tesk::SceneManagement::SceneOfferExtension::CompleteOffer(nullptr);
  ASSERT_TRUE(SceneLoaderBase::IsLoadingLevel()) << "never a switch to no scene";
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "other");
}

TEST_F(SceneLoaderTest, TwoLoadablesShareTheProgressWhichMovesNoFasterThanTheClock) {
  Duration(0);
  Load("other");
  auto a = std::make_shared<Work>("a", 40), b = std::make_shared<Work>("b", 40);
  a->LoadForNextScene();
  b->LoadForNextScene();
  SceneLoaderBase::SwitchToScene("game");
  size_t before_b = 0;
  ASSERT_TRUE(FramesUntil(
      [&] {
        // Overwritten on each poll until b takes its first step, so it ends as the number of
        // progress values reported while a was loading alone.
        if (b->steps == 0) before_b = progress.size();
        return b->steps > 0;
      },
      200));
  std::vector<float> during_a(progress.begin(), progress.begin() + long(before_b));
  ASSERT_TRUE(UntilIdle());
  EXPECT_TRUE(a->isDone() && b->isDone());
  // Two loadables get half of the range each, so nothing reported before b starts may pass 0.5.
  for (float p : during_a) EXPECT_LE(p, 0.5f + 1e-4f);
  for (size_t i = 1; i < progress.size(); ++i) {
    if (progress[i] >= 0.9f) break;  // the scene load itself reports its own figures
    // One frame lasts 0.02 s and progress may rise by no more than the time passed. An unstarted
    // Work claims 0.5, so without this limit the value would jump at once.
    EXPECT_LE(progress[i] - progress[i - 1], 0.02f + 1e-4f) << i;
  }
  EXPECT_TRUE(SceneLoaderBase::loadables().empty());
}

TEST_F(SceneLoaderTest, BadLoadablesAndListenersCannotHoldTheChange) {
  Duration(0);
  Load("other");
  // Fails on its fourth pass, after three counted steps, though it was made for ten.
  auto broken = std::make_shared<Work>("broken", 10, 3);
  auto wild = std::make_shared<Work>("wild", 3);
  broken->LoadForNextScene();
  wild->LoadForNextScene();
  SceneLoaderBase::AddOnLoadProgressChange([](float) { throw std::runtime_error("listener"); });
  // Spoils the figure from inside the progress callback, after the loadable has set it, so the
  // loader meets a value that is not a number on its next reading.
  SceneLoaderBase::AddOnLoadProgressChange([wild](float) { wild->reported = NAN; });
  SceneLoaderBase::SwitchToScene("game");
  ASSERT_TRUE(UntilIdle(200));
  EXPECT_EQ(Active(), "game");
  EXPECT_TRUE(broken->isDone()) << "given up counts as done";
  EXPECT_EQ(broken->steps, 3);
  EXPECT_GE(Logged(eng::log::Level::Exception, "Loadable"), 1);
  EXPECT_GE(Logged(eng::log::Level::Exception, "OnLoadProgressChange"), 1);
  // Comparisons with a value that is not a number are false, so this catches one that slipped
  // through as well as a figure out of range.
  for (float p : progress) EXPECT_TRUE(p >= 0 && p <= 1) << p;
}

TEST_F(SceneLoaderTest, ALoadableThatWaitsLongIsNamedInTheLog) {
  Duration(0);
  Load("other");
  // 600 frames are 12 s of work at 0.02 s a frame, so it is still loading after the 11.2 s run
  // below, and the rest fits into the last 100 frames.
  auto slow = std::make_shared<Work>("https://texts.example/slow", 600);
  slow->LoadForNextScene();
  SceneLoaderBase::SwitchToScene("game");
  Frames(560);  // 11.2 s
  EXPECT_EQ(
      Logged(eng::log::Level::Warning, "Still waiting for the loadable https://texts.example/slow"),
      2);
  ASSERT_TRUE(UntilIdle(100));
}

// Never ends, and never shows a change.
class Hung final : public LoadableObject {
 public:
  Hung() : LoadableObject("hung") {}
  // A constant figure above zero: being partly done does not count as progress, only a change
  // does.
  float progress() const override { return 0.3f; }

 protected:
  RoutinePtr GetInstruction() override {
    return []() -> eng::Routine {
      for (;;) co_await eng::NextFrame{};
    }()
                       .ToEnumerator();
  }
};

TEST_F(SceneLoaderTest, ALoadableThatShowsNoProgressForHalfAMinuteIsGivenUp) {
  Duration(0);
  Load("other");
  auto hung = std::make_shared<Hung>();
  hung->LoadForNextScene();
  SceneLoaderBase::SwitchToScene("game");
  // One second short of the limit, so the change must still be held. The 100 frames allowed next
  // are 2 s and carry it past 30 s.
  Frames(1450);  // 29 s
  EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
  ASSERT_TRUE(UntilIdle(100));
  EXPECT_EQ(Active(), "game");
  EXPECT_TRUE(hung->isDone());
  EXPECT_EQ(Errors("The loadable hung showed no progress for 30 s and is given up"), 1);
}

TEST_F(SceneLoaderTest, ALoadableOfAStoppedTransitionFinishesAndTheNextChangeWaitsForIt) {
  Duration(0);
  Load("other");
  auto work = std::make_shared<Work>("work", 40);
  work->LoadForNextScene();
  SceneLoaderBase::SwitchToScene("game");
  // Stops the transition with the work under way, after at least 10 of its 40 steps.
  ASSERT_TRUE(FramesUntil([&] { return work->steps >= 10; }, 100));
  TransitionHandler::Stop();
  // The loader is free at once although the loadable is not finished, so a new switch is accepted.
  EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
  ASSERT_TRUE(SceneLoaderBase::SwitchToScene("game"));
  ASSERT_TRUE(UntilIdle(100));
  EXPECT_TRUE(work->isDone());
  // Had the second change started the work afresh, the 10 or more steps already taken would push
  // the count past 40.
  EXPECT_EQ(work->steps, 40) << "loaded once, to its end";
  EXPECT_EQ(Active(), "game");
}

TEST_F(SceneLoaderTest, DoneLoadablesAreNotQueuedAndAnEmptyQueueGivesNoRoutine) {
  auto done = std::make_shared<Work>("done", 1);
  // Disposing counts as done, so the queue turns it away when it is added.
  done->Dispose();
  SceneLoaderBase::AddLoadable(done);
  EXPECT_TRUE(SceneLoaderBase::loadables().empty());
  auto work = std::make_shared<Work>("work", 1);
  SceneLoaderBase::AddLoadable(work);
  work->Dispose();
  // This one was queued while still pending and disposed afterwards. Asking for the load routine
  // clears it out and, with nothing left to do, returns none.
  EXPECT_FALSE(SceneLoaderBase::LoadResourcesAction());
  EXPECT_TRUE(SceneLoaderBase::loadables().empty());
}

TEST_F(SceneLoaderTest, ALoadableTiedToEveryScenesIsQueuedBeforeEachLaterChange) {
  Duration(0);
  Load("other");
  auto texts = std::make_shared<Work>("texts", 2);
  // An empty list of scenes stands for every scene. The call also registers the loadable among the
  // offers, which is how FindOffer can see it.
  texts->SetNecessaryFor({});
  ASSERT_EQ(SceneLoaderBase::FindOffer<Work>(), texts);
  SceneLoaderBase::SwitchToScene("game");
  ASSERT_TRUE(UntilIdle());
  EXPECT_TRUE(texts->isDone());
  EXPECT_EQ(texts->loadMode(), LoadableObject::modeLoadForNextScene);
  // Invalid offers are dropped when the offers are checked, so this call is needed before the
  // lookup comes back empty.
  SceneLoaderBase::CheckAllOffers("game", "other");
  EXPECT_EQ(SceneLoaderBase::FindOffer<Work>(), nullptr) << "done: dropped as invalid";
}

TEST_F(SceneLoaderTest, TheProgressMovesOnUnscaledTimeWhileTheGameIsPaused) {
  Duration(0);
  Load("other");
  std::make_shared<Work>("a", 30)->LoadForNextScene();
  // Stops scaled time; progress tied to it would stay where it is and the change would never
  // finish.
  eng::Time::SetTimeScale(0);
  SceneLoaderBase::SwitchToScene("game");
  ASSERT_TRUE(UntilIdle());
  ASSERT_GE(progress.size(), 3u);
  // The middle value must already have left zero, which a single jump at the very end would not
  // give.
  EXPECT_GT(progress[progress.size() / 2], 0.01f);
  EXPECT_EQ(Active(), "game");
}

TEST_F(SceneLoaderTest, AnEmptyAsyncOperationStaysGivenUpWhenReset) {
  Tesk::SceneManagement::LoadableAsyncOperation empty(nullptr);
  bool called = false;
  // With no operation to wait for, the callback runs during this call and receives null.
  empty.OnComplete([&](eng::AsyncOperation* op) { called = op == nullptr; });
  EXPECT_TRUE(called);
  // Reset does not make it pending again: with nothing to load, a wait on it could never end.
  empty.Reset();
  EXPECT_TRUE(empty.isDone());
  EXPECT_FALSE(empty.MoveNext());
}

TEST_F(SceneLoaderTest, AButtonsSceneNameWinsOverItsEnumeration) {
  Duration(0);
  Load("game");
  auto* button = eng::GameObject::Create("Go")->AddComponent<Tesk::GoToSceneButton>();
  // The two targets differ on purpose, so the scene reached tells which of them was used.
  button->target = Tesk::Scenes::game;
  button->safeTarget = "other";
  button->Click();
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "other");
}

TEST_F(SceneLoaderTest, TheGameSceneEventReportsTheEmptySceneAsNone) {
  std::vector<std::pair<Tesk::Scenes, Tesk::Scenes>> changes;
  Tesk::SceneLoader::SceneLoadedHandler handler = [&](Tesk::Scenes from, Tesk::Scenes to) {
    changes.push_back({from, to});
  };
  Tesk::SceneLoader::AddOnSceneLoaded(handler);
  Load("game");
  eng::SceneManager::SetActiveScene(eng::SceneManager::CreateScene("None"));
  // Removed before the last load, so a handler that stayed registered would show up as a third
  // change.
  Tesk::SceneLoader::RemoveOnSceneLoaded(handler);
  Load("other");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].second, Tesk::Scenes::game);
  EXPECT_EQ(changes[1], std::make_pair(Tesk::Scenes::game, Tesk::Scenes::None));
}

TEST_F(SceneLoaderTest, ASimulatedTransitionWithAdsSaysSoOnceAndStillRuns) {
  Duration(0);
  Load("other");
  int changed = 0;
  ASSERT_TRUE(Tesk::SceneLoader::SimulateTransition([&] { ++changed; }));
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Errors("Simulate Transition with Ads not supported"), 1);
  // The error does not cancel the simulated change: the callback still comes, exactly once, and
  // the active scene is the same as before.
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(Active(), "other");
}

}  // namespace
}  // namespace scenes_test
