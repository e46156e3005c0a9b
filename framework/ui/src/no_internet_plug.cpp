/*
 * Shows the plug object while the network is unreachable, polling every kCheckSeconds from
 * OnEnable until OnDisable.
 */
#include "framework/ui/no_internet_plug.h"

#include "engine/core/application.h"
#include "engine/ui/event_system.h"
#include "framework/core/delayed_call_handler.h"
#include "framework/core/tesk_settings.h"

namespace Tesk {
namespace {
bool Offline() {
  return eng::Application::internetReachability() == eng::NetworkReachability::NotReachable;
}
}  // namespace

void NoInternetPlug::OnEnable() {
  // Returning here starts no polling and leaves the plug as it was.
  if (forAssetBundlesOnly && !TeskSettings::AllowedAssetBundles()) return;
  Check();
  eng::Handle<NoInternetPlug> self = this;
  action = DelayedCallHandler::InvokeRepeating(
      [self] {
        if (NoInternetPlug* p = self.get()) p->Check();
      },
      kCheckSeconds, true);
}

void NoInternetPlug::OnDisable() {
  DelayedCallHandler::StopDelayedCall(action);
  action = {};
}

void NoInternetPlug::Check() {
  // SetActive is called only on a change, so repeated checks do not disturb the plug.
  if (eng::GameObject* go = plug.get())
    if (go->activeSelf() != Offline()) go->SetActive(Offline());
}

void NoInternetPlug::OnPointerDown(eng::PointerEventData& event) {
  (void)event;
  if (!checking() || !Offline()) return;
  // While offline, a press moves the selection to this object.
  if (eng::EventSystem* events = eng::EventSystem::current())
    events->SetSelectedGameObject(gameObject());
}

}  // namespace Tesk
