/*
 * Makes separate stars act as one rating row without a parent to coordinate them. A pressed star
 * broadcasts its positive flag and its x position through a shared event, and each enabled star,
 * the pressed one included, compares that x with its own to light up or dim. Stars start dim at
 * each enabling.
 */
#include "framework/platform_services/rate_me_star_script.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/ui/image.h"

namespace Tesk::RateMePlugin {
namespace {

struct StarEvents {
  SafeEvent<void(bool, float)> clicked;
};

}  // namespace

SafeEvent<void(bool, float)>& StarScript::OnStarClicked() {
  return eng::ProcessState::Get<StarEvents>().clicked;
}

// The star's own alpha shows its state; a tint from the selectable would fight it.
StarScript::StarScript() { transition = eng::Transition::None; }

eng::Image* StarScript::image() const {
  return starImage ? starImage.get() : GetComponent<eng::Image>();
}

void StarScript::SetActive(bool active) {
  if (eng::Image* star = image()) star->color.a = active ? 1.f : dim_alpha;
}

void StarScript::OnEnable() {
  eng::Selectable::OnEnable();
  SetActive(false);
  OnStarClicked() += Delegate<void(bool, float)>::Bind(this, &StarScript::StarClicked);
}

void StarScript::OnDisable() {
  OnStarClicked() -= Delegate<void(bool, float)>::Bind(this, &StarScript::StarClicked);
  eng::Selectable::OnDisable();
}

void StarScript::OnPointerDown(eng::PointerEventData& event) {
  eng::Selectable::OnPointerDown(event);
  Press();
}

void StarScript::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  OnStarClicked().Invoke(positive, transform().position().x);
}

// With stars at x 10, 20 and 30, a press on the middle one sends 20: the first two light up and
// the third dims. The equality matters, because the pressed star compares its position with
// itself.
void StarScript::StarClicked(bool, float x) { SetActive(x >= transform().position().x); }

}  // namespace Tesk::RateMePlugin
