// A game scene in miniature: cameras, the fade cover, the three layouts with recording
// controllers (the playground a stand-in), the touch dispatcher and the game manager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/shell/game_manager.h"
#include "game/shell/input_manager.h"
#include "game/shell/menu_controller.h"
#include "game/shell/playground_base.h"
#include "game/shell/shooting_base.h"
#include "game/shell/splash_controller.h"
#include "game/shell/touch_blocker.h"
#include "support/engine_fixture.h"

namespace shell_test {

// Records the layout calls it gets, in order: "I", "P", "R", and "S1"/"S0" for ShowPause.
class FakePlayground : public PlaygroundBase {
 public:
  std::string calls;
  // Counted apart from `calls`, so that the expected strings do not depend on how many frames a
  // test runs.
  int processes = 0;
  void Init() override { calls += "I"; }
  void Process() override { ++processes; }
  void Release() override { calls += "R"; }
  void ShowPause(bool p) override {
    calls += p ? "S1" : "S0";
    // Keeps the flag as a playground would, so that a second Escape resumes instead of pausing
    // again.
    PausePressed = p;
  }
};

// Records each touch call as one letter: D down, M move, U up, X cancel. The positions are
// dropped.
class FakeShooting : public ShootingBase {
 public:
  std::string calls;
  void KickTouchDown(eng::Vec2) override { calls += "D"; }
  void KickTouchMove(eng::Vec2) override { calls += "M"; }
  void KickTouchUp(eng::Vec2) override { calls += "U"; }
  void KickTouchCancel() override { calls += "X"; }
};

// Builds the scene anew for each test and offers touches in world units. The pointers below are
// filled by SetUp, and nothing has run a frame when it returns. A test can thus still change the
// scene before the manager starts.
class ShellTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    // Set back from the plane z = 0, where the buttons stand and where Pixels takes its points.
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<eng::Camera>();

    menu = Layout<MenuController>("Menu");
    exit_screen = eng::GameObject::Create("ExitScreen");
    // Hidden from the start, so a test that finds it active knows that something opened it.
    exit_screen->SetActive(false);
    MenuController::Wiring menu_wiring;
    menu_wiring.exit_screen = exit_screen;
    menu->Bind(menu_wiring);
    playground = Layout<FakePlayground>("Playground");
    splash = Layout<SplashController>("Splash");
    shooting = eng::GameObject::Create("Shooting")->AddComponent<FakeShooting>();

    auto* cover = eng::GameObject::Create("FadeScreen");
    // Far larger than the 10 units of height the camera shows, so the cover hides the whole view.
    cover->transform().SetLocalScale({100, 100, 1});
    fade = cover->AddComponent<eng::SpriteRenderer>();
    // Opaque from the start: the first layout opens from black and needs no closing fade.
    fade->color = {0, 0, 0, 1};
    cover->AddComponent<eng::BoxCollider2D>();
    cover->AddComponent<TouchBlocker>();

    auto* go = eng::GameObject::Create("GameManager");
    go->AddComponent<InputManager>();
    manager = go->AddComponent<GameManager>();
    manager->Bind({.fade_screen = fade});
  }

  template <class T>
  T* Layout(const char* name) {
    auto* root = eng::GameObject::Create(name);
    T* controller = root->AddComponent<T>();
    // The manager switches a layout on and off through `self`, so it must be the controller's own
    // root.
    controller->self = root;
    return controller;
  }

  // Frames until the running transition is over (at most `limit`).
  void Settle(int limit = 200) {
    // The first frame lets the manager start; before it, `loading` may not be set yet and the wait
    // would end at once. The frame at the end lets the opened layout run once with input unlocked.
    // The default limit of 200 frames is 4 s at 0.02 s a frame.
    Frames(1);
    FramesUntil([&] { return !manager->loading; }, limit);
    Frames(1);
  }

  eng::Vec2 Pixels(float x, float y) const {
    eng::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
    // The camera measures y from the bottom of the screen and touches from the top. With a height
    // of 600, a point at 330 from the bottom is pushed as 270.
    return {s.x, static_cast<float>(eng::Screen::height()) - s.y};
  }
  void Down(float x, float y, int finger = 0) {
    eng::Vec2 p = Pixels(x, y);
    // This only queues the event. A test runs a frame before it checks the effect, and uses a
    // different `finger` for each touch held at the same time.
    eng::Input::PushDown(finger, p.x, p.y);
  }
  void Move(float x, float y, int finger = 0) {
    eng::Vec2 p = Pixels(x, y);
    eng::Input::PushMove(finger, p.x, p.y);
  }
  void Up(float x, float y, int finger = 0) {
    eng::Vec2 p = Pixels(x, y);
    eng::Input::PushUp(finger, p.x, p.y);
  }
  // Pushes the press alone; a test that needs the key again has to push its release itself.
  void Key(const char* name) { eng::Input::PushKey(eng::Input::KeyFromName(name)); }

  eng::Camera* camera = nullptr;
  MenuController* menu = nullptr;
  FakePlayground* playground = nullptr;
  SplashController* splash = nullptr;
  FakeShooting* shooting = nullptr;
  eng::GameObject* exit_screen = nullptr;
  eng::SpriteRenderer* fade = nullptr;
  GameManager* manager = nullptr;
};

}  // namespace shell_test
