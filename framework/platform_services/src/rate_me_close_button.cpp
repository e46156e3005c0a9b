/*
 * Forwards a click on the button of the same object to a process-wide event, subscribing while the
 * component is enabled.
 */
#include "framework/platform_services/rate_me_close_button.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/ui/button.h"
#include "framework/scenes/scene_loader_base.h"

namespace Tesk::RateMePlugin {
namespace {

struct CloseEvents {
  SafeEvent<void()> clicked;
};

}  // namespace

SafeEvent<void()>& CloseButton::OnClose() { return eng::ProcessState::Get<CloseEvents>().clicked; }

void CloseButton::OnEnable() {
  btn_ = GetComponent<eng::Button>();
  if (btn_) click_id_ = btn_->onClick.Add([this] { Click(); });
}

void CloseButton::OnDisable() {
  if (btn_) btn_->onClick.Remove(click_id_);
}

void CloseButton::Click() {
  // Without a listener the click leads to the first scene. The rating module subscribes when its
  // state is created, and from then on the event handles it.
  if (OnClose())
    OnClose().Invoke();
  else
    SceneManagement::SceneLoaderBase::SwitchToScene(
        SceneManagement::SceneLoaderBase::first_scene());
}

}  // namespace Tesk::RateMePlugin
