/*
 * Adds sections to the engine's state dump that tell which layout is current, whether the game is
 * paused, loading or on its exit screen, and where on the screen a press would land. The target
 * list gathers inputs, interface controls and other pointer receivers from the scenes, drops the
 * inactive ones and gives the rest a name and a pixel rectangle. World colliders and interface
 * rectangles reach screen corners by separate routes, then share one conversion to a top-left
 * origin.
 */
#include "game/shell/shell_dump.h"

#include <algorithm>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/core/scene_loading_state.h"
#include "game/shell/button_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/menu_controller.h"

namespace {

// [left, top, width, height] in screen pixels, origin top left, from two bottom-left-origin
// screen corners.
nlohmann::json PixelRect(eng::Vec2 a, eng::Vec2 b) {
  float h = static_cast<float>(eng::Screen::height());
  float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
  // The cast truncates toward zero, so half is first added away from zero: 2.6 becomes 3.1 and
  // then 3, while -2.6 becomes -3.1 and then -3.
  auto round = [](float v) { return static_cast<int>(v + (v < 0 ? -0.5f : 0.5f)); };
  // The y axis flips here: on a screen 1080 pixels high, corners at y 100 and 300 give a top of
  // 780 and a height of 200.
  return {round(left), round(h - top), round(right - left), round(top - bottom)};
}

// Takes the first enabled collider and ignores the later ones, so an object with several still
// reports a single rectangle.
nlohmann::json ColliderRect(const eng::GameObject& object) {
  eng::Camera* camera = eng::Camera::main();
  std::vector<eng::Collider2D*> colliders;
  object.GetComponents<eng::Collider2D>(colliders);
  for (eng::Collider2D* collider : colliders) {
    if (!collider->enabled()) continue;
    eng::Bounds2D b = collider->bounds();
    if (!camera) return PixelRect(b.min, b.max);
    eng::Vec2 lo = camera->WorldToScreenPoint({b.min.x, b.min.y, 0}).xy();
    eng::Vec2 hi = camera->WorldToScreenPoint({b.max.x, b.max.y, 0}).xy();
    return PixelRect(lo, hi);
  }
  // Becomes a JSON null, so the caller's entry keeps its "rect" key even when no collider is
  // enabled.
  return nullptr;
}

// An object without a RectTransform falls back to its collider, so the result can be null here
// too.
nlohmann::json UiRect(const eng::GameObject& object) {
  eng::RectTransform* rect = object.GetComponent<eng::RectTransform>();
  if (!rect) return ColliderRect(object);
  eng::Vec3 corners[4];
  rect->GetWorldCorners(corners);
  // Two diagonal corners are enough; PixelRect sorts them, so their order does not matter.
  eng::Vec2 lo = corners[0].xy(), hi = corners[2].xy();
  eng::Canvas* canvas = object.GetComponentInParent<eng::Canvas>();
  // For a nested canvas, the root's render mode and camera decide the projection.
  if (canvas) canvas = canvas->rootCanvas();
  // Corners are projected only for a world-space canvas; in the other modes, or with no canvas or
  // camera, they are taken as screen pixels already.
  if (canvas && canvas->renderMode == eng::RenderMode::WorldSpace) {
    eng::Camera* camera = canvas->worldCamera ? canvas->worldCamera.get() : eng::Camera::main();
    if (camera) {
      lo = camera->WorldToScreenPoint(corners[0]).xy();
      hi = camera->WorldToScreenPoint(corners[2]).xy();
    }
  }
  return PixelRect(lo, hi);
}

const char* ButtonName(ButtonController::Button type) {
  using B = ButtonController::Button;
  switch (type) {
    case B::Sounds:
      return "Sounds";
    case B::Music:
      return "Music";
    case B::Play:
      return "Play";
    case B::Settings:
      return "Settings";
    case B::Pause:
      return "Pause";
    case B::Resume:
      return "Resume";
    case B::Menu:
      return "Menu";
    case B::Restart:
      return "Restart";
    case B::Kick:
      return "Kick";
    case B::Continue:
      return "Continue";
    case B::QuitYes:
      return "QuitYes";
    case B::QuitNo:
      return "QuitNo";
    case B::QHint:
      return "QHint";
    case B::PostScore:
      return "PostScore";
    case B::LeaderboardPage:
      return "LeaderboardPage";
    case B::PlayerScorePage:
      return "PlayerScorePage";
    case B::LeaderBoardOpen:
      return "LeaderBoardOpen";
    case B::RateNow:
      return "RateNow";
    case B::RateLater:
      return "RateLater";
    case B::MenuLeft:
      return "MenuLeft";
    case B::MenuRight:
      return "MenuRight";
  }
  // Reached only by a value outside the cases above; the dump entry then has an empty type.
  return "";
}

// A component the event system would press: it takes pointer clicks or pointer downs and
// is no control (the controls are listed as such).
bool IsPointerReceiver(eng::Component* c) {
  if (c->destroyed() || !c->isActiveAndEnabled()) return false;
  // TouchTargetsDump lists these two kinds in loops of their own, so accepting them here would
  // enter them twice.
  if (dynamic_cast<eng::Selectable*>(c) || dynamic_cast<InputBase*>(c)) return false;
  if (!dynamic_cast<eng::IPointerClickHandler*>(c) && !dynamic_cast<eng::IPointerDownHandler*>(c))
    return false;
  // A branch that lets touches through (a panel on its way out) takes none.
  const eng::RectTransform* rect = c->GetComponent<eng::RectTransform>();
  // A receiver without a RectTransform has no canvas group to consult and counts as pressable.
  return !rect || eng::CanvasGroup::BlocksRaycasts(*rect);
}

}  // namespace

nlohmann::json TouchTargetsDump() {
  nlohmann::json out = nlohmann::json::array();
  std::vector<InputBase*> targets;
  std::vector<eng::Selectable*> elements;
  std::vector<eng::Component*> components;
  // Every loaded scene, then the persistent one (the service canvas and its panels).
  std::vector<eng::Scene*> scenes;
  for (int i = 0; i < eng::SceneManager::sceneCount(); ++i)
    if (eng::Scene* scene = eng::SceneManager::GetSceneAt(i)) scenes.push_back(scene);
  if (eng::Scene* persistent = eng::SceneManager::PersistentScene()) scenes.push_back(persistent);
  for (eng::Scene* scene : scenes) {
    for (eng::GameObject* root : scene->GetRootGameObjects()) {
      // The same three vectors are passed for each root of each scene, and the loops below run
      // once over the combined results.
      root->GetComponentsInChildren<InputBase>(targets);
      root->GetComponentsInChildren<eng::Selectable>(elements);
      root->GetComponentsInChildren<eng::Component>(components);
    }
  }
  for (InputBase* target : targets) {
    if (!target->isActiveAndEnabled()) continue;
    nlohmann::json entry{{"name", target->gameObject()->name()}};
    // Only a ButtonController gets a "type" key; readers must expect other inputs to lack it.
    if (auto* button = dynamic_cast<ButtonController*>(target))
      entry["type"] = ButtonName(button->type);
    entry["rect"] = ColliderRect(*target->gameObject());
    out.push_back(std::move(entry));
  }
  for (eng::Selectable* element : elements) {
    // A control that is shown but not interactable is left out, as pressing it would do nothing.
    if (!element->isActiveAndEnabled() || !element->IsInteractable()) continue;
    out.push_back(
        {{"name", element->gameObject()->name()}, {"rect", UiRect(*element->gameObject())}});
  }
  // The other receivers (backdrops, stars, hidden spots), each object once.
  const eng::GameObject* last = nullptr;
  // Comparing with the previous object alone removes duplicates only while components of one
  // object sit next to each other: receivers on A, A, B give two entries.
  for (eng::Component* c : components) {
    if (!IsPointerReceiver(c) || c->gameObject() == last) continue;
    last = c->gameObject();
    out.push_back({{"name", last->name()}, {"rect", UiRect(*last)}});
  }
  return out;
}

// The sections read the singletons when they run, not at registration, and test each instance
// first, so a dump taken before the game manager exists reports "None" and false.
void AddShellDumpSections() {
  eng::Engine::AddDumpSection("layout", [] {
    return nlohmann::json(
        GameManager::Instance() ? ScenesName(GameManager::Instance()->currentLayout) : "None");
  });
  eng::Engine::AddDumpSection("paused", [] {
    return nlohmann::json(GameManager::Instance() && GameManager::Instance()->paused);
  });
  eng::Engine::AddDumpSection("loading", [] {
    // The game's own screen change, or a scene transition.
    return nlohmann::json((GameManager::Instance() && GameManager::Instance()->loading) ||
                          Tesk::SceneLoadingState::IsLoadingLevel());
  });
  eng::Engine::AddDumpSection("exit_screen", [] {
    return nlohmann::json(MenuController::Instance() &&
                          MenuController::Instance()->IsExitScreenShown());
  });
  eng::Engine::AddDumpSection("touch_targets", [] { return TouchTargetsDump(); });
}
