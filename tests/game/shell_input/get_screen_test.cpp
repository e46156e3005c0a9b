/*
 * Checks the screen measurements and conversions of GetScreen against orthographic cameras placed
 * by hand. The expected edges follow from the camera's position and its half height,
 * orthographicSize. One test moves the tagged main camera, the other adds cameras named "GUI
 * Camera", which take precedence over it.
 */
#include "game/shell/get_screen.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "support/engine_fixture.h"

namespace {

class GetScreenTest : public test::EngineTest {
 protected:
  eng::Camera* MakeCamera(const char* name, eng::Vec3 position, float size) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* camera = go->AddComponent<eng::Camera>();
    camera->orthographicSize = size;
    return camera;
  }
};

TEST_F(GetScreenTest, MeasuresThroughTheMainCameraAndFollowsIt) {
  eng::Camera* main = MakeCamera("Main Camera", {0, 0, -10}, 5);
  main->gameObject()->set_tag("MainCamera");
  EXPECT_EQ(GetScreen::ConversionCamera(), main);
  EXPECT_NEAR(GetScreen::bottom(), -5, 1e-3);
  EXPECT_NEAR(GetScreen::top(), 5, 1e-3);
  EXPECT_NEAR(GetScreen::height(), 10, 1e-3);
  EXPECT_NEAR(GetScreen::width(), 10 * main->aspect(), 1e-3);

  main->transform().SetPosition({2, 1, -10});
  // The edges follow the camera at once: left is 2 less the half width, bottom is 1 - 5 = -4.
  EXPECT_NEAR(GetScreen::left(), 2 - 5 * main->aspect(), 1e-3);
  EXPECT_NEAR(GetScreen::bottom(), -4, 1e-3);

  eng::Vec2 screen = GetScreen::WorldToScreenPoint({2, 1, 0});
  // The camera's own centre must land in the middle of the screen, and converting it back must
  // give x = 2 again.
  EXPECT_NEAR(screen.x, eng::Screen::width() / 2.0f, 0.01);
  EXPECT_NEAR(GetScreen::ScreenToWorldPoint({screen.x, screen.y, 0}).x, 2, 1e-3);
}

TEST_F(GetScreenTest, PrefersTheLastCameraNamedForTheInterface) {
  eng::Camera* main = MakeCamera("Main Camera", {0, 0, -10}, 5);
  main->gameObject()->set_tag("MainCamera");
  MakeCamera("GUI Camera", {0, 0, -10}, 2);
  eng::Camera* gui = MakeCamera("GUI Camera", {0, 0, -10}, 3);
  EXPECT_EQ(GetScreen::ConversionCamera(), gui);
  EXPECT_NEAR(GetScreen::height(), 6, 1e-3);

  // The lookup runs on every call: without it the main camera measures again.
  eng::Destroy(gui->gameObject(), 0);
  Frames(1);
  // The remaining GUI Camera of size 2 gives 2 x 2 = 4; the main camera would give 10.
  EXPECT_NEAR(GetScreen::height(), 4, 1e-3);
}

}  // namespace
