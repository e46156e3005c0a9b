#include "framework/core/service_container.h"

#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "framework/core/agent_object.h"

namespace Tesk {
namespace {
eng::Handle<eng::GameObject> g_container;
}

eng::GameObject* ServiceContainer::hostObject() {
  if (!g_container) {
    eng::GameObject* go = eng::GameObject::Create("ServiceContainer");
    eng::DontDestroyOnLoad(go);
    g_container = go;
  }
  return g_container.get();
}

eng::GameObject* ServiceContainer::Instantiate(std::string_view template_name) {
  if (!eng::Templates::Exists(template_name)) return nullptr;
  return eng::Templates::Instantiate(template_name, &hostObject()->transform());
}

eng::GameObject* ServiceContainer::InstantiateUI(std::string_view template_name, bool first) {
  eng::GameObject* go = Instantiate(template_name);
  if (go && first) go->transform().SetAsFirstSibling();
  return go;
}

bool ServiceContainer::IsContainer(const eng::Object* object) {
  return object && g_container && object == g_container.get();
}

void LogAgentTemplateMissing(std::string_view type_name, std::string_view path) {
  eng::log::Warning("Agent " + std::string(type_name) + " has no template at path: " +
                    std::string(path));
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
