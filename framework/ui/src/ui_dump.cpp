/*
 * Describes the state of the UI as JSON for the framework dump. AddUiDumpParts registers two
 * functions, which run when the dump asks for them: one lists the ordered views, the other the
 * warning panels, service message, access gate and no-internet plugs. They read the live objects
 * and change none of them. JSON null stands for a part that is missing or not showing, while lists
 * stay lists even when empty.
 */
#include "framework/ui/ui_dump.h"

#include <nlohmann/json.hpp>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "framework/core/catched_exception.h"
#include "framework/services/framework_dump.h"
#include "framework/ui/access_gate_window.h"
#include "framework/ui/no_internet_plug.h"
#include "framework/ui/ordered_views_manager.h"
#include "framework/ui/service_message.h"
#include "framework/ui/warning_panel.h"

namespace Tesk {
namespace {

// The components of type T of every loaded scene and the persistent one; on inactive objects
// too when asked.
template <class T>
std::vector<T*> Everywhere(bool include_inactive = false) {
  // One vector gathers the finds of every root, so the order follows the scenes, with the
  // persistent one last.
  std::vector<T*> found;
  std::vector<eng::Scene*> scenes;
  for (int i = 0; i < eng::SceneManager::sceneCount(); ++i)
    if (eng::Scene* scene = eng::SceneManager::GetSceneAt(i)) scenes.push_back(scene);
  if (eng::Scene* persistent = eng::SceneManager::PersistentScene()) scenes.push_back(persistent);
  for (eng::Scene* scene : scenes)
    for (eng::GameObject* root : scene->GetRootGameObjects())
      root->GetComponentsInChildren<T>(found, include_inactive);
  return found;
}

// The text of a part that shows within `owner` (hidden or not itself), or null.
nlohmann::json ShownText(const eng::Handle<eng::Text>& handle, const eng::GameObject* owner) {
  eng::Text* text = handle.get();
  if (!text) return nullptr;
  // The walk stops below `owner`, so a panel hidden as a whole still reports its texts, while a
  // part switched off inside it gives null. A text that shows but is empty gives "" instead.
  for (eng::Transform* t = &text->transform(); t && t->gameObject() != owner; t = t->parent())
    if (!t->gameObject()->activeSelf()) return nullptr;
  return text->text;
}

nlohmann::json WarningPanels() {
  // Made an array at once, so that no panels reads as [] and not as null.
  nlohmann::json out = nlohmann::json::array();
  // A panel waiting beneath a view of a higher order is open but hidden.
  for (WarningPanel* panel : Everywhere<WarningPanel>(true)) {
    // Left out are panels already closing and those made without a template, which have nothing to
    // show.
    if (panel->destroyed() || panel->disposed() || panel->is_empty_template) continue;
    out.push_back({{"name", panel->gameObject()->name()},
                   {"preset", panel->preset()},
                   {"title", ShownText(panel->title_text, panel->gameObject())},
                   {"message", ShownText(panel->warning_text, panel->gameObject())},
                   {"visible", panel->gameObject()->activeInHierarchy()},
                   {"current", WarningPanel::current() == panel},
                   {"above_fade", panel->layerAboveFade()}});
  }
  return out;
}

}  // namespace

nlohmann::json OrderedViewsState() {
  nlohmann::json out = nlohmann::json::array();
  for (const OrderedViewsManager::ViewNode& node : OrderedViewsManager::nodes()) {
    // A node may outlive its component. It is still listed, with an empty type and a null name, so
    // that its order and visibility can be seen.
    eng::Component* view = node.value() ? node.component.get() : nullptr;
    out.push_back({{"type", view ? CatchedException::ClassName(typeid(*view)) : std::string()},
                   {"name", view ? nlohmann::json(view->gameObject()->name()) : nullptr},
                   {"order", node.order},
                   {"visible", node.visible}});
  }
  return out;
}

nlohmann::json ServicePanelsState() {
  nlohmann::json j;
  j["warning_panels"] = WarningPanels();
  // An instance may exist and yet show nothing, either for want of a template or because its
  // object is inactive; both give null.
  ServiceMessage* message = ServiceMessage::Instance();
  j["service_message"] =
      message && !message->is_empty_template && message->gameObject()->activeInHierarchy()
          ? nlohmann::json{{"text", ShownText(message->message, message->gameObject())}}
          : nlohmann::json();
  // Looked up by object name, so renaming the gate's object turns this entry into null.
  eng::GameObject* gate = eng::GameObject::Find("AccessGate");
  j["gate"] = gate ? nlohmann::json{{"locked", AccessGateWindow::Locked()}} : nlohmann::json();
  nlohmann::json plugs = nlohmann::json::array();
  for (NoInternetPlug* plug : Everywhere<NoInternetPlug>()) {
    if (!plug->isActiveAndEnabled()) continue;
    // The component can be enabled while the object it controls is hidden; `shown` tells which.
    eng::GameObject* shown = plug->plug.get();
    plugs.push_back(
        {{"name", plug->gameObject()->name()}, {"shown", shown && shown->activeInHierarchy()}});
  }
  j["plugs"] = plugs;
  return j;
}

// The keys given here name the parts in the dump.
void AddUiDumpParts() {
  AddFrameworkDumpPart("ordered_views", &OrderedViewsState);
  AddFrameworkDumpPart("service_panels", &ServicePanelsState);
}

}  // namespace Tesk
