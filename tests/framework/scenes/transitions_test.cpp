/*
 * Runs whole scene changes through the loader and looks at the phase, the progress reports, the
 * active scene and the curtain on the way. Most tests set the fade duration to 0, so that the
 * frames counted belong to loading or waiting and not to the curtain. They first load "other",
 * which makes arriving in "game" a visible change. The ad tests add an offer and then drive the
 * ad's visibility by hand.
 */
#include <gtest/gtest.h>

#include "framework/scenes/scene_offers.h"
#include "framework/scenes/transition_handler.h"
#include "framework/services/ads_interop.h"
#include "scenes_fixture.h"

namespace scenes_test {
namespace {

using Tesk::SceneManagement::ISceneOffer;
using Tesk::SceneManagement::OfferReply;

// Answers that a full-screen ad is showing.
class AdOffer final : public ISceneOffer {
 public:
  bool IsEmpty() override { return false; }
  bool IsValid() override { return true; }
  int32_t priority() override { return 10; }
  // Only the reply claims an ad; the visibility flag in AdsInterop stays as it was, so each test
  // decides whether one appears.
  OfferReply TryShow(const std::string&, const std::string&) override {
    return OfferReply::ShowWithAds;
  }
  const std::vector<std::string>* ScenesList() override { return nullptr; }
  std::string OfferScene() override { return {}; }
};

class TransitionsTest : public ScenesTest {};

TEST_F(TransitionsTest, AHeldSceneWaitsAtNinetyFivePercentUntilAllowed) {
  Duration(0);
  Load("other");
  auto transition = SceneLoaderBase::SwitchToScene("game");
  // The hold is set before any frame has run, so the scene cannot become active first.
  transition->AllowSceneActivation(false);
  Frames(30);
  EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
  EXPECT_EQ(Active(), "other");
  EXPECT_FLOAT_EQ(progress.back(), 0.95f);
  transition->AllowSceneActivation(true);
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "game");
}

TEST_F(TransitionsTest, StoppingAHeldTransitionFreesTheLoaderAndTheEnginesQueue) {
  Duration(0.2f);
  Load("other");
  SceneLoaderBase::SwitchToScene("game")->AllowSceneActivation(false);
  Frames(30);
  TransitionHandler::Stop();
  EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
  EXPECT_FALSE(ServiceFade::active()) << "the screen reappears at once";
  Frames(3);
  // This change can finish only if the stopped one no longer holds its scene back in the engine's
  // queue.
  ASSERT_TRUE(SceneLoaderBase::SwitchToScene("other"));
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "other");
}

TEST_F(TransitionsTest, AMissingTargetFallsBackToTheFirstScene) {
  Duration(0);
  Load("other");
  // No scene of this name is registered, so the loader goes to the first scene from the settings,
  // "game".
  SceneLoaderBase::SwitchToScene("nowhere");
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "game");
}

TEST_F(TransitionsTest, AMissingFirstSceneStopsTheTransitionWithAnError) {
  Duration(0);
  // Now the fallback is unregistered too, which leaves the transition nowhere to go.
  Tesk::TeskSettings::settings().first_scene_name = "MainMenu";
  Load("other");
  SceneLoaderBase::SwitchToScene("nowhere");
  ASSERT_TRUE(UntilIdle(50));
  EXPECT_EQ(Errors("First scene MainMenu are not found."), 1);
  EXPECT_EQ(Active(), "other");
  // The loader is already idle here; the extra frames show that nothing opens the curtain
  // afterwards.
  Frames(5);
  EXPECT_TRUE(ServiceFade::active()) << "the curtain stays closed beneath the panel";
  EXPECT_FLOAT_EQ(ServiceFade::alpha(), 1);
  EXPECT_TRUE(SceneLoaderBase::SwitchToScene("game")) << "the loader takes the next one";
  ASSERT_TRUE(UntilIdle(50));
  EXPECT_EQ(Active(), "game");
  EXPECT_FALSE(ServiceFade::active()) << "and opens the curtain";
}

TEST_F(TransitionsTest, WaitingForAnAdThatNeverShowsEndsAfterFiveSeconds) {
  Duration(0);
  Load("other");
  SceneLoaderBase::AddOffer(std::make_shared<AdOffer>());
  auto transition = SceneLoaderBase::SwitchToScene("game");
  Frames(200);  // 4 s
  EXPECT_EQ(transition->phase(), TransitionHandler::Phase::WaitingForAd);
  // 4 s have passed, and up to 100 more frames reach 6 s, so the five-second limit falls inside
  // this wait.
  ASSERT_TRUE(UntilIdle(100));
  EXPECT_EQ(Active(), "game");
}

TEST_F(TransitionsTest, AShownAdHoldsTheChangeUntilItIsHidden) {
  Duration(0);
  Load("other");
  SceneLoaderBase::AddOffer(std::make_shared<AdOffer>());
  auto transition = SceneLoaderBase::SwitchToScene("game");
  Frames(3);
  Tesk::ADS::Core::AdsInterop::set_isFullscreenAdVisible(true);
  // 8 s is well beyond the five-second limit, which therefore applies only until an ad shows.
  Frames(400);
  EXPECT_EQ(transition->phase(), TransitionHandler::Phase::WaitingForAd);
  Tesk::ADS::Core::AdsInterop::set_isFullscreenAdVisible(false);
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "game");
}

TEST_F(TransitionsTest, ViaTheEmptySceneTheProgressRunsInItsThreeBands) {
  Duration(0);
  Load("other");
  ASSERT_TRUE(SceneLoaderBase::SwitchViaEmpty("game"));
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "game");
  // Guards the front() and back() reads below against an empty list.
  ASSERT_GE(progress.size(), 3u);
  EXPECT_FLOAT_EQ(progress.front(), 0.01f);
  EXPECT_FLOAT_EQ(progress.back(), 1);
  // The jump from 0.5 to 0.6 separates two of the bands, so no report may fall strictly between
  // them.
  for (float p : progress) EXPECT_TRUE(p <= 0.5f || p >= 0.6f) << p;
}

TEST_F(TransitionsTest, AnimationDurationHoldsTheCurtainEvenWhenTheSceneIsReady) {
  Duration(0);
  Load("other");
  auto transition = SceneLoaderBase::SwitchToScene("game");
  transition->AnimationDuration(3);
  Frames(100);  // 2 s
  EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
  // The curtain is due to open at 3 s; 2 s are gone and this allows 2 more.
  ASSERT_TRUE(UntilIdle(100));
  EXPECT_GE(eng::Time::unscaledTime(), 3.f);
}

}  // namespace
}  // namespace scenes_test
