/*
 * Checks how MultiScaleCamera::Apply sets a camera's orthographic size and aspect for each scale
 * policy. Apply takes the screen's aspect as an argument, so the cases need no real window of that
 * shape. The second test covers a design resolution that can't be used.
 */
#include "game/world/multi_scale_camera.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "support/engine_fixture.h"

namespace {

class MultiScaleCameraTest : public test::EngineTest {};

TEST_F(MultiScaleCameraTest, EachPolicyFramesTheDesignResolution) {
  // Design 1920 x 1080 at 100 pixels a unit: d = 16/9, base size 5.4.
  constexpr float d = 1920.f / 1080.f, b = 5.4f;
  struct Case {
    ScalePolicy policy;
    float screen_aspect, size, aspect;  // aspect 0: the camera's own is kept
  };
  // At screen aspect 2, b * d / 2 is 5.4 x 1.778 / 2 = 4.8; FIXED_WIDTH at 1.5 gives 6.4. A value
  // outside the enum yields size 0.
  const Case cases[] = {
      {ScalePolicy::SHOW_ALL, 2, 3, 0},          {ScalePolicy::EXACT_FIT, 1.5f, b, d},
      {ScalePolicy::EXACT_FIT, 2, b * d / 2, d}, {ScalePolicy::FIXED_WIDTH, 1.5f, b * d / 1.5f, 0},
      {ScalePolicy::FIXED_HEIGHT, 2, b, 0},      {ScalePolicy::NO_BORDER, 1.5f, b, 0},
      {ScalePolicy::NO_BORDER, 2, b * d / 2, 0},  // a wider screen shrinks the size by d / s
      {ScalePolicy::STRETCH, 2, b, d},           {ScalePolicy(9), 2, 0, 0},
  };
  for (const Case& c : cases) {
    auto* go = eng::GameObject::Create("Main Camera");
    auto* camera = go->AddComponent<eng::Camera>();
    // Size 3 and aspect 1.25 match no computed result, so a value that was kept can be told from
    // one that was set.
    camera->orthographicSize = 3;
    camera->set_aspect(1.25f);
    auto* scaler = go->AddComponent<MultiScaleCamera>();
    scaler->scalePolicy = c.policy;
    scaler->Apply(*camera, c.screen_aspect);
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4) << int(c.policy) << " " << c.screen_aspect;
    EXPECT_NEAR(camera->aspect(), c.aspect ? c.aspect : 1.25f, 1e-4) << int(c.policy);
  }
}

TEST_F(MultiScaleCameraTest, WithoutADesignResolutionTheCameraIsKept) {
  auto* go = eng::GameObject::Create("Main Camera");
  auto* camera = go->AddComponent<eng::Camera>();
  auto* scaler = go->AddComponent<MultiScaleCamera>();
  scaler->scalePolicy = ScalePolicy::FIXED_HEIGHT;
  // A height of 0 would give a base size of 0, so the unchanged 5 shows that Apply did nothing.
  scaler->desiredHeight = 0;
  scaler->Apply(*camera, 2);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
}

}  // namespace
