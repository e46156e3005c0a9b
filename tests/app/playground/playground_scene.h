// The game scene's cameras and a playground built under an inactive root, on a hidden window
// of a chosen size.
#pragma once

#include "app/game_scene.h"
#include "app/playground_layout.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/window.h"
#include "engine/ui/event_system.h"
#include "game/shell/input_manager.h"
#include "support/engine_fixture.h"

namespace test {

class PlaygroundSceneTest : public EngineTest {
 protected:
  // The window's size in pixels; a derived fixture may change it before SetUp.
  int width = 960, height = 540;
  // Without a window nothing is drawn, which makes long runs of play fast.
  bool with_window = true;

  void Configure(eng::EngineOptions& o) override {
    o.window = with_window;
    o.headless = true;
    o.width = width;
    o.height = height;
  }
  void SetUp() override {
    EngineTest::SetUp();
    if (HasFatalFailure()) return;
    if (with_window) {
      window = eng::Window::Open("playground test");
      ASSERT_NE(window, nullptr);
    }
    eng::Sprites::SetReferenceHeight(float(height));
    main = Camera("Main Camera", 0, eng::kAllLayers & ~(1u << app::GameSceneLayers::kUi));
    main->gameObject()->set_tag("MainCamera");
    main->backgroundColor = {0.55f, 0.8f, 0.96f, 1};
    Camera("GUI Camera", 1, 1u << app::GameSceneLayers::kUi)->clearFlags =
        eng::CameraClearFlags::Nothing;
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    eng::GameObject::Create("Input")->AddComponent<InputManager>();
    root = eng::GameObject::Create("Playground");
    root->SetActive(false);
    app::BuildPlaygroundLayout(*root, main);
  }
  eng::Camera* Camera(const char* name, float depth, eng::LayerMask mask) {
    auto* go = eng::GameObject::Create(name);
    go->transform().SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<eng::Camera>();
    camera->orthographicSize = 5;
    camera->depth = depth;
    camera->cullingMask = mask;
    return camera;
  }

  eng::Window* window = nullptr;
  eng::Camera* main = nullptr;
  eng::GameObject* root = nullptr;
};

}  // namespace test
