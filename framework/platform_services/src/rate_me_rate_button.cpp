/*
 * Passes a click on the rate button on to a process-wide event, so that listeners need no
 * reference to the button. With ignoreStars the button is usable from its enabling; otherwise it
 * waits, disabled, until a star's click arrives through the star script's own shared event.
 */
#include "framework/platform_services/rate_me_rate_button.h"

#include "engine/core/process_state.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "framework/platform_services/rate_me_module.h"
#include "framework/platform_services/rate_me_star_script.h"

namespace Tesk::RateMePlugin {
namespace {

struct RateEvents {
  SafeEvent<void()> clicked;
};

}  // namespace

SafeEvent<void()>& RateButtonScript::OnRateClicked() {
  return eng::ProcessState::Get<RateEvents>().clicked;
}

eng::Button* RateButtonScript::button() {
  // Looked up on first use and again for as long as none is found, so callers must expect null.
  if (!btn) btn = GetComponent<eng::Button>();
  return btn.get();
}

void RateButtonScript::OnEnable() {
  if (eng::Button* b = button()) click_id_ = b->onClick.Add([this] { Click(); });
  SetUsable(ignoreStars);
  if (!ignoreStars)
    StarScript::OnStarClicked() +=
        Delegate<void(bool, float)>::Bind(this, &RateButtonScript::StarClicked);
}

void RateButtonScript::OnDisable() {
  // Done whatever ignoreStars says, so a flag changed while the button was enabled leaves no
  // handler behind.
  StarScript::OnStarClicked() -=
      Delegate<void(bool, float)>::Bind(this, &RateButtonScript::StarClicked);
  if (eng::Button* b = button()) b->onClick.Remove(click_id_);
}

void RateButtonScript::SetUsable(bool usable) {
  usable_ = usable;
  if (eng::Button* b = button()) b->set_interactable(usable);
  if (eng::Animator* a = animator.get()) a->set_enabled(usable);
}

void RateButtonScript::StarClicked(bool, float) { SetUsable(true); }

void RateButtonScript::Click() {
  if (!usable_) return;
  // Without stars the click itself counts as positive, and the flag is set before the listeners
  // run so that they can read it.
  if (ignoreStars) RateMeModule::set_positive(true);
  OnRateClicked().Invoke();
}

}  // namespace Tesk::RateMePlugin
