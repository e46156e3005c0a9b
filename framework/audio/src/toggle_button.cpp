/*
 * Connects a toggle's value change to OnValueChanged for as long as the component lives, and can
 * move the pivot to the centre on waking.
 */
#include "framework/audio/toggle_button.h"

#include "engine/core/game_object.h"
#include "engine/render/animator.h"

namespace Tesk {

void ToggleButton::Awake() {
  toggle_ = gameObject()->GetComponent<eng::Toggle>();
  rectTransform_ = gameObject()->GetComponent<eng::RectTransform>();
  if (auto* t = toggle_.get())
    subscription_ = t->onValueChanged.Add([this](bool on) { OnValueChanged(on); });
  // Switches of a pause panel must still animate while the game is paused.
  if (auto* animator = GetComponent<eng::Animator>())
    animator->updateMode = eng::AnimatorUpdateMode::UnscaledTime;
  auto* rect = rectTransform_.get();
  if (!center_pivot || !rect) return;
  eng::Vec2 pivot = rect->pivot(), size = rect->size();
  // Moving the pivot alone would shift the rectangle. With pivot x 0 and width 200, the position
  // moves by 100 to make up for it.
  eng::Vec2 shift{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
  eng::Vec2 at = rect->anchoredPosition();
  rect->set_pivot({0.5f, 0.5f});
  rect->set_anchoredPosition({at.x + shift.x, at.y + shift.y});
}

void ToggleButton::OnDestroy() {
  // The subscribed lambda captures this, so it must not outlive the component.
  if (auto* t = toggle_.get()) t->onValueChanged.Remove(subscription_);
}

void ToggleButton::SetToggle(bool on) {
  if (auto* t = toggle_.get()) t->set_isOn(on);
}

}  // namespace Tesk
