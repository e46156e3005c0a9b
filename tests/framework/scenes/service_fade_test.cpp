/*
 * Checks the curtain by stepping frames of 0.02 s and reading its alpha, its active flag and the
 * number of callbacks. A fade ends by running its callback once, whether it reaches its target or
 * a newer fade cuts it short. The last test takes the template away and shows that scene changes
 * do not depend on it.
 */
#include "framework/scenes/service_fade.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "scenes_fixture.h"

namespace scenes_test {
namespace {

class ServiceFadeTest : public ScenesTest {};

TEST_F(ServiceFadeTest, ANewFadeFinishesTheOldOneAndStartsFromWhereItGot) {
  int first = 0, second = 0;
  ServiceFade::FadeScreen(1, 0.5f, [&] { ++first; });
  EXPECT_TRUE(ServiceFade::active());
  Frames(10);  // 0.2 s
  // 0.2 s of a 0.5 s fade from 0 to 1 gives 0.2 / 0.5 = 0.4.
  float reached = ServiceFade::alpha();
  EXPECT_NEAR(reached, 0.4f, 0.05f);
  ServiceFade::FadeScreen(0, 0.5f, [&] { ++second; });
  // The old callback runs inside the second FadeScreen call, before any further frame.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "The current dimming operation is interrupted"), 1);
  // 0.4 s into the second fade about a fifth of the way is left, near 0.08. A fade at fixed speed
  // would have covered 0.4 in 0.2 s and already be at 0.
  Frames(20);
  EXPECT_GT(ServiceFade::alpha(), 0) << "the full half second, however far it has to go";
  ASSERT_TRUE(FramesUntil([&] { return second == 1; }, 10));
  EXPECT_FALSE(ServiceFade::active());
  EXPECT_EQ(first, 1);
}

TEST_F(ServiceFadeTest, AnInstantFadeOutHidesTheCurtainInTheSameCall) {
  ServiceFade::SetAlpha(1);
  int called = 0;
  ServiceFade::FadeScreen(0, 0, [&] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(ServiceFade::active());
  EXPECT_EQ(ServiceFade::alpha(), 0);
}

TEST_F(ServiceFadeTest, FadesRunOnUnscaledTimeWhileTheGameIsPaused) {
  eng::Time::SetTimeScale(0);
  bool done = false;
  ServiceFade::FadeScreen(1, 0.3f, [&] { done = true; });
  // 0.3 s is 15 frames, so 30 leave room; on scaled time the fade would never advance.
  EXPECT_TRUE(FramesUntil([&] { return done; }, 30));
  EXPECT_EQ(ServiceFade::alpha(), 1);
}

TEST_F(ServiceFadeTest, ThePercentTextStaysEmptyUntilTheFirstReport) {
  ServiceFade::FadeScreen(1, 0, nullptr);
  ServiceFade::ShowLoadingUI();
  // The template gives the curtain one child, so index 0 is the percent text.
  auto* text = ServiceFade::Instance()->children.at(0)->GetComponent<eng::Text>();
  EXPECT_EQ(text->text, "");
  SceneLoaderBase::ChangeLoadProgress(0.256f);
  EXPECT_EQ(text->text, "25.6%");
  ServiceFade::HideLoadingUI();
  EXPECT_FALSE(text->gameObject()->activeSelf());
}

class NoCurtainTest : public ScenesTest {
 protected:
  bool WithCurtain() const override { return false; }
};

TEST_F(NoCurtainTest, WithoutATemplateTheCallbackRunsAtOnceAndChangesStillComplete) {
  bool called = false;
  // False tells the caller that no fade was started, though its callback has already run.
  EXPECT_FALSE(ServiceFade::FadeScreen(1, 0.5f, [&] { called = true; }));
  EXPECT_TRUE(called);
  Duration(0.5f);
  Load("other");
  SceneLoaderBase::SwitchToScene("game");
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(Active(), "game");
}

}  // namespace
}  // namespace scenes_test
