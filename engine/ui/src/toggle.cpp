/*
 * Keeps an on/off value, shows it by fading a graphic, and lets an optional group have the last
 * word on changes. Set is where the group rule, the fade and the change event meet.
 */
#include "engine/ui/toggle.h"

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace eng {

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::set_group(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->Unregister(*this);
  group_ = group;
  if (group && IsActive()) {
    group->Register(*this);
    if (is_on_) group->NotifyToggleOn(*this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) g->Register(*this);
  ShowGraphic(true);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

void Toggle::Set(bool on, bool notify) {
  bool was = is_on_;
  is_on_ = on;
  ToggleGroup* g = group_.get();
  if (g && IsActive() && g->IsActive()) {
    // Turning off the last active toggle of a group without allowSwitchOff is undone here: is_on_
    // is already false, so AnyTogglesOn finds none and the value returns to true. It then equals
    // the old value, and no event follows.
    if (is_on_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      is_on_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  if (is_on_ == was) return;
  ShowGraphic(toggleTransition == ToggleTransition::None);
  if (notify) World::Guard("Toggle.onValueChanged", [this] { onValueChanged.Emit(is_on_); });
}

void Toggle::ShowGraphic(bool instant) {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(is_on_ ? 1.f : 0.f, instant ? 0 : 0.1f);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsActive() && IsInteractable()) set_isOn(!is_on_);
}

}  // namespace eng
