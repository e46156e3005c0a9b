#include "framework/core/service_container.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/agent_object.h"

namespace Tesk {
namespace {
struct State {
  eng::Handle<eng::GameObject> container;
  eng::Handle<eng::GameObject> canvas;
};
State& S() { return eng::ProcessState::Get<State>(); }

// The one place the service canvas is built: an overlay canvas with the canvas
// constructor's scaling policy, above every scene canvas. It is made with the engine's calls
// because the canvas constructor lives in a library that depends on this one.
eng::GameObject* BuildServiceCanvas(eng::Transform* host) {
  eng::GameObject* root = eng::GameObject::Create("ServiceCanvas");
  root->AddComponent<eng::RectTransform>();
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = 32766;
  root->AddComponent<eng::GraphicRaycaster>();
  auto* scaler = root->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = eng::ScreenMatchMode::Expand;
  if (!eng::EventSystem::current())
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
  root->transform().SetParent(host, false);
  return root;
}
}  // namespace

eng::GameObject* ServiceContainer::hostObject() {
  State& s = S();
  if (!s.container) {
    eng::GameObject* go = eng::GameObject::Create("ServiceContainer");
    eng::DontDestroyOnLoad(go);
    s.container = go;
  }
  return s.container.get();
}

eng::Transform* ServiceContainer::canvas() {
  eng::GameObject* host = hostObject();
  State& s = S();
  if (!s.canvas) s.canvas = BuildServiceCanvas(&host->transform());
  return &s.canvas->transform();
}

eng::GameObject* ServiceContainer::existingHost() { return S().container.get(); }
bool ServiceContainer::hasCanvas() { return bool(S().canvas); }

eng::GameObject* ServiceContainer::Instantiate(std::string_view template_name) {
  if (!eng::Templates::Exists(template_name)) return nullptr;
  return eng::Templates::Instantiate(template_name, &hostObject()->transform());
}

eng::GameObject* ServiceContainer::InstantiateUI(std::string_view template_name, bool first) {
  if (!eng::Templates::Exists(template_name)) return nullptr;
  eng::Transform* root = canvas();
  // Built loose first, so that the placement the template gives itself can be carried over
  // whatever its factory does with the parent.
  eng::GameObject* go = eng::Templates::Instantiate(template_name, nullptr);
  if (!go) return nullptr;
  auto* rect = go->GetComponent<eng::RectTransform>();
  eng::Vec2 anchored = rect ? rect->anchoredPosition() : eng::Vec2{};
  go->transform().SetParent(root, false);
  if (rect) rect->set_anchoredPosition(anchored);
  if (first) go->transform().SetAsFirstSibling();
  return go;
}

bool ServiceContainer::IsContainer(const eng::Object* object) {
  return object && S().container && object == S().container.get();
}

void LogAgentTemplateMissing(std::string_view type_name, std::string_view path) {
  eng::log::Warning("Agent " + std::string(type_name) +
                    " has no template at path: " + std::string(path));
}

bool DestroyUnlessContainer(eng::Object* object, float delay) {
  if (ServiceContainer::IsContainer(object)) {
    eng::log::Error("It is impossible to destroy a service container!");
    return false;
  }
  eng::Destroy(object, delay);
  return true;
}

}  // namespace Tesk
