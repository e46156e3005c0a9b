#include "framework/core/service_container.h"

#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "framework/core/agent_object.h"

namespace Tesk {
namespace {
eng::Handle<eng::GameObject> g_container;
eng::Handle<eng::GameObject> g_canvas;

// The one place the service canvas is built. Until the interface toolkit is there it is a
// plain object, so that panels already stack under it in sibling order; the canvas
// constructor will make it a screen-space overlay canvas with sorting order 32766, so that
// service panels draw above every scene canvas.
eng::GameObject* BuildServiceCanvas(eng::Transform* host) {
  eng::GameObject* root = eng::GameObject::Create("ServiceCanvas");
  root->transform().SetParent(host, false);
  return root;
}
}  // namespace

eng::GameObject* ServiceContainer::hostObject() {
  if (!g_container) {
    eng::GameObject* go = eng::GameObject::Create("ServiceContainer");
    eng::DontDestroyOnLoad(go);
    g_container = go;
  }
  return g_container.get();
}

eng::Transform* ServiceContainer::canvas() {
  eng::GameObject* host = hostObject();
  if (!g_canvas) g_canvas = BuildServiceCanvas(&host->transform());
  return &g_canvas->transform();
}

eng::GameObject* ServiceContainer::existingHost() { return g_container.get(); }
bool ServiceContainer::hasCanvas() { return bool(g_canvas); }

eng::GameObject* ServiceContainer::Instantiate(std::string_view template_name) {
  if (!eng::Templates::Exists(template_name)) return nullptr;
  return eng::Templates::Instantiate(template_name, &hostObject()->transform());
}

eng::GameObject* ServiceContainer::InstantiateUI(std::string_view template_name, bool first) {
  if (!eng::Templates::Exists(template_name)) return nullptr;
  eng::GameObject* go = eng::Templates::Instantiate(template_name, canvas());
  if (go && first) go->transform().SetAsFirstSibling();
  return go;
}

bool ServiceContainer::IsContainer(const eng::Object* object) {
  return object && g_container && object == g_container.get();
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
