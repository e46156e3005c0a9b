/*
 * Builds the whole game scene in one pass: the layer tables, four stacked cameras, the service
 * objects, the three layout roots and finally the game manager. The order matters, since later
 * steps look up or receive what earlier ones made. The main camera goes to the playground, and the
 * popup camera carries the canvas that the menu's quit confirmation finds by name. The layout
 * roots start inactive, and the fade cover is handed to the manager through its binding.
 */
#include "app/game_scene.h"

#include "app/playground_layout.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/paths.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_system.h"
#include "game/shell/game_manager.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_listener.h"
#include "game/shell/screenshot_taker.h"
#include "game/shell/localization_manager.h"
#include "game/shell/touch_blocker.h"
#include "game/world/location_manager.h"
#include "notification_daily.h"
#include "ui_build.h"

namespace app {
namespace {

using L = GameSceneLayers;

constexpr float kViewHalfHeight = 5;  // world units: the screen is 10 units high
const eng::Color kSkyBlue{0.55f, 0.8f, 0.96f, 1};

eng::Camera* MakeCamera(const char* name, float depth, eng::LayerMask mask) {
  auto* go = eng::GameObject::Create(name);
  go->transform().SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<eng::Camera>();
  camera->orthographicSize = kViewHalfHeight;
  camera->depth = depth;
  camera->cullingMask = mask;
  // Only the camera at depth 0 clears. Those at 1, 2 and 3 draw onto the existing picture;
  // clearing there would wipe out the world beneath them.
  if (depth > 0) camera->clearFlags = eng::CameraClearFlags::Nothing;
  return camera;
}

// The full-screen cover the game manager fades; it swallows touches while shown.
eng::SpriteRenderer* MakeFadeCover() {
  auto* go = eng::GameObject::Create("FadeScreen");
  go->set_layer(L::kFade);
  // The dimmer art is 16 art units square; scaled to well past any screen's edges.
  go->transform().SetPosition({0, 0, 0});
  // At 100 art units per world unit the art is 0.16 units a side, so the cover becomes 64 by 16
  // units against a view 10 units high.
  go->transform().SetLocalScale({400, 100, 1});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  eng::SpriteOptions centred;
  centred.pivotFromSvgOrigin = false;
  sr->sprite = eng::Sprites::Load("art/ui/panels/dimmer.svg", centred);
  sr->color = {0.08f, 0.06f, 0.12f, 1};
  sr->set_sortingLayerName("Fade");
  // The collider has the size of the unscaled art, so the transform's scale stretches both alike
  // and touches are blocked wherever the cover is drawn.
  go->AddComponent<eng::BoxCollider2D>()->set_size({0.16f, 0.16f});
  go->AddComponent<TouchBlocker>();
  return sr;
}

eng::GameObject* LayoutRoot(const char* name) {
  auto* root = eng::GameObject::Create(name);
  // Switched off before the layout is attached, so everything built under the root starts out
  // inactive in the hierarchy.
  root->SetActive(false);
  return root;
}

}  // namespace

void BuildGameScene(eng::Scene&) {
  eng::SortingLayers::Set(
      {"Sky", "Background", "Default", "Player", "Foreground", "UI", "Popup", "Fade"});
  eng::Layers::SetName(L::kFade, "Fade");
  eng::Layers::SetName(L::kPopup, "Popup");
  // Layer numbers become single-bit masks here; the main camera's mask removes all three bits, so
  // nothing on these layers is drawn twice.
  const eng::LayerMask ui = 1u << L::kUi, fade = 1u << L::kFade, popup = 1u << L::kPopup;
  // Buttons, the fade cover and popups take touches only: nothing in the world collides with
  // them.
  for (int touch_only : {L::kUi, L::kFade, L::kPopup})
    for (int layer = 0; layer < 32; ++layer)
      eng::Physics2D::IgnoreLayerCollision(touch_only, layer);

  eng::Camera* main = MakeCamera("Main Camera", 0, eng::kAllLayers & ~(ui | fade | popup));
  main->gameObject()->set_tag("MainCamera");
  main->backgroundColor = kSkyBlue;
  MakeCamera("GUI Camera", 1, ui);
  eng::Camera* popup_camera = MakeCamera("Popup Camera", 2, popup);
  popup_camera->drawOverInterface = true;
  // Must exist before BuildMenuLayout runs: the quit confirmation searches for an object of
  // exactly this name to use as its parent.
  ui::CameraCanvas("Popup Canvas", nullptr, *popup_camera);
  MakeCamera("Fade Camera", 3, fade)->drawOverInterface = true;

  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
  eng::GameObject::Create("KeyListener")->AddComponent<KeyListener>();
  eng::GameObject::Create("ScreenShotTaker")->AddComponent<ScreenShotTaker>();

  // The services start with the scene: the location is asked for once, when the game opens.
  auto* services = eng::GameObject::Create("Services");
  auto* localization = services->AddComponent<LocalizationManager>();
  // If the table can't be read, the strings stay as the component made them and the scene is still
  // built.
  if (auto table =
          eng::Files::Read(LocalizationManager::DefaultTablePath(), eng::ReadLimits::kTextTable))
    localization->strings = std::move(*table);
  services->AddComponent<LocationManager>();
  AddDailyNotification(*services);

  eng::GameObject* menu = LayoutRoot("Menu");
  BuildMenuLayout(*menu);
  eng::GameObject* playground = LayoutRoot("Playground");
  BuildPlaygroundLayout(*playground, main);
  eng::GameObject* splash = LayoutRoot("Splash");
  BuildSplashLayout(*splash);

  // Last, so that every layout controller exists when the manager registers them.
  auto* manager_go = eng::GameObject::Create("GameManager");
  manager_go->AddComponent<InputManager>();
  auto* manager = manager_go->AddComponent<GameManager>();
  manager->Bind({.fade_screen = MakeFadeCover()});
}

}  // namespace app
