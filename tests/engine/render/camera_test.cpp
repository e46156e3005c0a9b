// Screen, viewport and world conversions, and finding cameras.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "render_fixture.h"

namespace {

using CameraTest = test::RenderTest;

void ExpectNear(eng::Vec3 a, eng::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// At 10 pixels a unit, with screen y pointing up and screen z the distance in front of the camera,
// (40, 90, 5) becomes x = 3 - 8 + 4 = -1, y = -2 - 6 + 9 = 1 and z = -10 + 5 = -5.
TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
  auto* cam = AddCamera();
  cam->transform().SetPosition({3, -2, -10});
  // 160 × 120 pixels over 16 × 12 world units around (3, -2).
  struct Case {
    eng::Vec3 screen, world;
  } cases[] = {
      {{0, 0, 10}, {-5, -8, 0}},
      {{160, 120, 10}, {11, 4, 0}},
      {{80, 60, 0}, {3, -2, -10}},
      {{40, 90, 5}, {-1, 1, -5}},
  };
  for (auto& c : cases) {
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
  }
  // Viewport coordinates run from 0 to 1 across the view: x = 1 is the right edge, 3 + 8 = 11, and
  // y = 0.5 is the middle, -2.
  ExpectNear(cam->ViewportToWorldPoint({1, 0.5f, 0}), {11, -2, -10});
  ExpectNear(cam->WorldToViewportPoint({-5, 4, 0}), {0, 1, 10});
}

TEST_F(CameraTest, ASetAspectWidensTheViewUntilReset) {
  auto* cam = AddCamera();
  EXPECT_FLOAT_EQ(cam->aspect(), 160.f / 120.f);
  cam->set_aspect(2);
  // The half height stays 6 and the half width becomes 6 × 2 = 12, so the top right corner moves
  // out only sideways.
  ExpectNear(cam->ScreenToWorldPoint({160, 120, 10}), {12, 6, 0});
  cam->set_aspect(-1);  // refused
  EXPECT_FLOAT_EQ(cam->aspect(), 2);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 160.f / 120.f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
  auto* gui = AddCamera("GUI Camera");
  auto* first = AddCamera("First");
  auto* second = AddCamera("Second");
  // Three enabled cameras exist, but without the tag none of them counts as main.
  EXPECT_EQ(eng::Camera::main(), nullptr);
  first->gameObject()->set_tag("MainCamera");
  second->gameObject()->set_tag("MainCamera");
  EXPECT_EQ(eng::Camera::main(), first);
  first->set_enabled(false);
  EXPECT_EQ(eng::Camera::main(), second);

  // All cameras: enabled ones on active objects, in creation order.
  EXPECT_EQ(eng::Camera::allCameras(), (std::vector<eng::Camera*>{gui, second}));
  // Leaves only the second camera: the first is still disabled, and this one is now on an inactive
  // object.
  gui->gameObject()->SetActive(false);
  EXPECT_EQ(eng::Camera::allCamerasCount(), 1);
  gui->gameObject()->SetActive(true);

  // Found by its object's name.
  auto* found = eng::GameObject::Find("GUI Camera");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetComponent<eng::Camera>(), gui);

  eng::DestroyImmediate(second->gameObject());
  // The first camera still has the tag but is disabled, and the GUI camera is enabled but
  // untagged.
  EXPECT_EQ(eng::Camera::main(), nullptr);
  EXPECT_EQ(eng::Camera::allCameras(), (std::vector<eng::Camera*>{gui}));
}

}  // namespace
