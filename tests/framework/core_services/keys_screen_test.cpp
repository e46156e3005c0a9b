/*
 * Tests key reporting, orientation events and the world rectangle seen by a camera. The key and
 * orientation agents are components made on demand that look at the engine's state as frames run
 * and are disabled while nobody listens. Their tests therefore change the input or the screen
 * size, run a frame or two and then read what the handlers recorded. The camera tests need no
 * frames, as each query is answered from the cameras present at that moment.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "framework/core/get_screen.h"
#include "framework/core/key_listener.h"
#include "framework/core/orientation_monitor.h"
#include "framework/core/scene_loading_state.h"
#include "support/engine_fixture.h"

namespace {

using eng::KeyCode;
using Tesk::KeyListener;
using Tesk::OrientationMonitor;

// Loading is a plain function without captures, so the state it reports has to be global.
bool g_loading = false;
bool Loading() { return g_loading; }

struct Keys : test::EngineTest {
  std::vector<KeyCode> heard;
  KeyListener::KeyHandler record = [this](KeyCode k) { heard.push_back(k); };
  const KeyCode escape = eng::Input::Escape();
  const KeyCode space = eng::Input::KeyFromName("Space");
  // The key goes down in the frame run here. The release is pushed without another frame, so it is
  // handled in the next frame that someone runs.
  void Press(KeyCode key) {
    eng::Input::PushKey(key, true);
    Frames(1);
    eng::Input::PushKey(key, false);
  }
};

TEST_F(Keys, ListedKeysAreReportedExceptDuringASceneTransition) {
  KeyListener::AddKey(escape, record);
  KeyListener::AddKey(escape, record);  // once listed, once subscribed
  EXPECT_EQ(KeyListener::keysToCheck(), std::vector<KeyCode>{escape});
  EXPECT_EQ(KeyListener::Instance() ? 1 : 0, 1);
  Frames(1);
  Press(escape);
  Press(space);  // not listed
  EXPECT_EQ(heard, std::vector<KeyCode>{escape});

  Tesk::SceneLoadingState::SetQuery(&Loading);
  g_loading = true;
  Press(escape);
  EXPECT_EQ(heard.size(), 1u);
  g_loading = false;
  // No handler is passed: this only lists the key, and the handler subscribed earlier hears it as
  // well.
  KeyListener::AddKey(space);
  Press(space);
  Press(escape);
  // The escape pressed during the transition is lost, not delivered afterwards.
  EXPECT_EQ(heard, (std::vector<KeyCode>{escape, space, escape}));
}

TEST_F(Keys, TheAgentPollsOnlyWhileSomeoneListensForSomeKey) {
  // Creates the agent, but without a handler it stays disabled.
  KeyListener::CheckAgent();
  ASSERT_TRUE(KeyListener::Instance());
  EXPECT_FALSE(KeyListener::Instance()->enabled());
  KeyListener::AddOnKeyPressed(record);
  // No key has been added, so escape must be listed from the start; removing it below empties the
  // list and stops the polling.
  EXPECT_TRUE(KeyListener::Instance()->enabled());
  KeyListener::RemoveKey(escape);
  EXPECT_FALSE(KeyListener::Instance()->enabled());
  KeyListener::AddKey(space);
  EXPECT_TRUE(KeyListener::Instance()->enabled());
  KeyListener::RemoveOnKeyPressed(record);
  // Polling needs both a listed key and a handler; space is still listed here, but nobody listens.
  EXPECT_FALSE(KeyListener::Instance()->enabled());
}

struct Orientation : test::EngineTest {
  int changes = 0;
  OrientationMonitor::ChangedHandler count = [this] { ++changes; };
};

TEST_F(Orientation, ALandscapeOnlyApplicationHasNoOrientationEvents) {
  // With only the two landscape bits allowed, the screen can't switch to portrait, so subscribing
  // does not even create an agent.
  OrientationMonitor::SetAllowedOrientations(
      OrientationMonitor::Bit(eng::ScreenOrientation::LandscapeLeft) |
      OrientationMonitor::Bit(eng::ScreenOrientation::LandscapeRight));
  OrientationMonitor::AddOnOrientationChanged(count);
  EXPECT_EQ(OrientationMonitor::Instance(), nullptr);
}

TEST_F(Orientation, TurningTheDeviceRaisesOneEventPerSwitch) {
  OrientationMonitor::AddOnOrientationChanged(count);
  ASSERT_TRUE(OrientationMonitor::Instance());
  EXPECT_TRUE(OrientationMonitor::IsLandscape());  // 1280 x 720
  Frames(2);
  // The orientation found at the start is not reported as a change.
  EXPECT_EQ(changes, 0);
  eng::Screen::SetSize(720, 1280);
  Frames(2);
  // Two frames pass in the new orientation, but only the switch itself counts.
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(OrientationMonitor::IsLandscape());
  OrientationMonitor::RemoveOnOrientationChanged(count);
  // The last handler's removal disables the agent but does not destroy it.
  EXPECT_FALSE(OrientationMonitor::Instance()->enabled());
  // Unwatched, the answer is still the device's of this moment.
  eng::Screen::SetSize(1280, 720);
  EXPECT_TRUE(OrientationMonitor::IsLandscape());
  EXPECT_EQ(changes, 1);
}

using Screen = test::EngineTest;

eng::Camera* MakeCamera(const char* name, eng::Vec3 at) {
  auto* go = eng::GameObject::Create(name);
  go->transform().SetPosition(at);
  return go->AddComponent<eng::Camera>();
}

TEST_F(Screen, FindCameraPrefersMainThenTheNameThenTheFirst) {
  EXPECT_EQ(Tesk::GetScreen::FindCamera(), nullptr);
  // Without a camera the size is 0 instead of an error.
  EXPECT_EQ(Tesk::GetScreen::width(), 0.f);
  eng::Camera* first = MakeCamera("Overlay", {});
  eng::Camera* named = MakeCamera("Main Camera", {});
  // The name wins although Overlay was made first.
  EXPECT_EQ(Tesk::GetScreen::FindCamera(), named);
  // Renaming leaves neither a tag nor a name to go by, so the choice falls to the camera made
  // first.
  named->gameObject()->set_name("Other");
  EXPECT_EQ(Tesk::GetScreen::FindCamera(), first);
  eng::Camera* tagged = MakeCamera("Game", {});
  tagged->gameObject()->set_tag("MainCamera");
  // The tag beats the order of creation: this camera was made last.
  EXPECT_EQ(Tesk::GetScreen::FindCamera(), tagged);
}

TEST_F(Screen, EdgesOfWhatTheCameraSees) {
  eng::Camera* cam = MakeCamera("Main Camera", {2, 1, -10});
  // Half the height is 5 and half the width 5 * 2 = 10. Around the centre (2, 1) this gives x from
  // -8 to 12 and y from -4 to 6.
  cam->orthographicSize = 5;
  cam->set_aspect(2);
  using Tesk::GetScreen;
  EXPECT_FLOAT_EQ(GetScreen::left(), -8);
  EXPECT_FLOAT_EQ(GetScreen::right(), 12);
  EXPECT_FLOAT_EQ(GetScreen::bottom(), -4);
  EXPECT_FLOAT_EQ(GetScreen::top(), 6);
  EXPECT_FLOAT_EQ(GetScreen::width(), 20);
  EXPECT_FLOAT_EQ(GetScreen::height(), 10);
  // The corner keeps the camera's own depth and is not moved to the plane z = 0.
  EXPECT_FLOAT_EQ(GetScreen::MinWorld(*cam).z, -10);
  EXPECT_FLOAT_EQ(GetScreen::MaxWorld(*cam).x, 12);
  // The screen's corners are the world rectangle's (the view is stretched to the screen).
  eng::Vec2 corner = GetScreen::WorldToScreenPoint({12, 6, 0});
  EXPECT_FLOAT_EQ(corner.x, float(eng::Screen::width()));
  EXPECT_FLOAT_EQ(corner.y, float(eng::Screen::height()));
  // The z given here is the distance in front of the camera, so the result lies at -10 + 10 = 0.
  eng::Vec3 world = GetScreen::ScreenToWorldPoint({0, 0, 10});
  EXPECT_FLOAT_EQ(world.x, -8);
  EXPECT_FLOAT_EQ(world.y, -4);
  EXPECT_FLOAT_EQ(world.z, 0);
}

}  // namespace
