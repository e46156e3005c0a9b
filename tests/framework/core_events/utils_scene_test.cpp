// The utilities that reach into scene components: clip lengths, group fades, the aspect.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "framework/core/utils.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::Utils;
using UtilsScene = test::EngineTest;

TEST_F(UtilsScene, ClipLengthByNameOrZeroWithAnError) {
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->name = "Spin";
  clip->duration = 1.25f;
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->AddState("Spin", clip);
  auto* animator = eng::GameObject::Create("coin")->AddComponent<eng::Animator>();
  animator->set_controller(controller);
  EXPECT_FLOAT_EQ(Utils::GetClipLength(*animator, "Spin"), 1.25f);
  EXPECT_FLOAT_EQ(Utils::GetClipLength(*animator, "Hit"), 0);
  // The name in brackets is that of the game object, which shows where the clip was looked for.
  EXPECT_EQ(Logged(eng::log::Level::Error, "Animator [coin] have no clip with name: Hit"), 1);
}

TEST_F(UtilsScene, FadeActionRunsOnUnscaledTimeAndTogglesTheObject) {
  auto* group = eng::GameObject::Create("panel")->AddComponent<eng::CanvasGroup>();
  int done = 0;
  eng::Time::SetTimeScale(0);  // a paused game still fades its panels
  eng::Routines::Start(Utils::FadeAction(group, 0, 0.2f, [&] { ++done; }));
  Frames(5);
  // Half of the 0.2 s has passed after five frames, so a frame lasts about 0.02 s and moves alpha
  // by about 0.1. The tolerance is a little over half a frame.
  EXPECT_NEAR(group->alpha, 0.5f, 0.06f);
  EXPECT_TRUE(group->gameObject()->activeSelf());
  Frames(10);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // The object is switched off only when the fade is complete; halfway through it was still
  // active.
  EXPECT_FALSE(group->gameObject()->activeSelf());
  EXPECT_EQ(done, 1);
  // Fading in shows the object at once; no duration jumps there.
  eng::Routines::Start(Utils::FadeAction(group, 2, 0, [&] { ++done; }));
  // No frame has run since Start: with a duration of 0 the routine finishes within that call, its
  // callback included.
  EXPECT_TRUE(group->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);  // the target is clamped
  EXPECT_EQ(done, 2);
  // The time scale is shared engine state, so it is put back to normal.
  eng::Time::SetTimeScale(1);
}

TEST_F(UtilsScene, AspectDeltaBetweenTheBounds) {
  EXPECT_FLOAT_EQ(Utils::GetAspectDelta(), 0);  // no main camera
  auto* go = eng::GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  auto* camera = go->AddComponent<eng::Camera>();
  // The result is the position of the aspect between 4:3 and 16:9, held within 0 to 1. For
  // 1.5555556 that is (1.5556 - 1.3333) / (1.7778 - 1.3333) = 0.5, while 1 and 2.1 lie outside and
  // give the nearest end.
  struct Case {
    float aspect, expected;
  } cases[] = {{4.f / 3, 0}, {16.f / 9, 1}, {1.5555556f, 0.5f}, {1, 0}, {2.1f, 1}};
  for (auto& c : cases) {
    camera->set_aspect(c.aspect);
    EXPECT_NEAR(Utils::GetAspectDelta(), c.expected, 1e-4) << c.aspect;
    // The wide bound comes first here, and 16:9 must still give 1.
    EXPECT_NEAR(Utils::GetAspectDelta(16.f / 9, 4.f / 3), c.expected, 1e-4) << c.aspect;
  }
}

}  // namespace
