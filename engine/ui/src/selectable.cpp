/*
 * Derives a control's look from its interactable, pointer and selection flags and shows it as a
 * tint or a swapped sprite. Event handlers set a flag and call UpdateState, which passes a changed
 * state to DoStateTransition. LateUpdate makes the same comparison each frame, for changes that
 * come without an event, such as a different answer from CanvasGroup::AllowsInteraction. Enabling
 * applies the state at once; disabling clears the pointer and selection flags.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace eng {

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

Image* Selectable::image() const { return dynamic_cast<Image*>(target()); }

void Selectable::set_interactable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on && EventSystem::current() &&
      EventSystem::current()->currentSelectedGameObject() == gameObject())
    EventSystem::current()->SetSelectedGameObject(nullptr);
  UpdateState(false);
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(*rectTransform());
}

// The first match wins, so a control both selected and hovered shows Selected. Pressed also needs
// the pointer inside: dragging off while held falls back to Selected or Normal, and dragging back
// shows Pressed again.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointer_down_ && pointer_inside_) return SelectionState::Pressed;
  if (has_selection_) return SelectionState::Selected;
  if (pointer_inside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  // A request made while the event system is already changing the selection is dropped, not
  // nested.
  if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting())
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnEnable() { UpdateState(true); }

void Selectable::OnDisable() {
  pointer_inside_ = pointer_down_ = has_selection_ = false;
  DoStateTransition(SelectionState::Normal, true);
  // This method leaves shown_ as it was, so clearing the flag makes the next UpdateState apply its
  // state whatever shown_ still holds.
  shown_once_ = false;
}

void Selectable::LateUpdate() {
  if (currentSelectionState() != shown_) UpdateState(false);
}

void Selectable::UpdateState(bool instant) {
  SelectionState state = currentSelectionState();
  // Skipping an unchanged state keeps a running fade from starting over; an instant call still
  // goes through.
  if (shown_once_ && state == shown_ && !instant) return;
  shown_ = state;
  shown_once_ = true;
  DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition == Transition::ColorTint) {
    Graphic* g = target();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
      case SelectionState::Normal:
        break;
      case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
      case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
      case SelectionState::Selected:
        c = colors.selectedColor;
        break;
      case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    // The multiplier scales alpha as well: with 2, an alpha of 0.4 becomes 0.8.
    float m = colors.colorMultiplier;
    g->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, instant ? 0 : colors.fadeDuration);
  } else if (transition == Transition::SpriteSwap) {
    Image* img = image();
    if (!img) return;
    // Stays null for Normal, which clears the override an earlier state set.
    const Sprite* s = nullptr;
    switch (state) {
      case SelectionState::Normal:
        break;
      case SelectionState::Highlighted:
        s = spriteState.highlightedSprite;
        break;
      case SelectionState::Pressed:
        s = spriteState.pressedSprite;
        break;
      case SelectionState::Selected:
        s = spriteState.selectedSprite;
        break;
      case SelectionState::Disabled:
        s = spriteState.disabledSprite;
        break;
    }
    img->overrideSprite = s;
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) Select();
  // Recorded even when the control is not interactable, so it turns Pressed if it becomes
  // interactable while still held.
  pointer_down_ = true;
  UpdateState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointer_down_ = false;
  UpdateState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointer_inside_ = true;
  UpdateState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointer_inside_ = false;
  UpdateState(false);
}

void Selectable::OnSelect(BaseEventData&) {
  has_selection_ = true;
  UpdateState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  has_selection_ = false;
  UpdateState(false);
}

}  // namespace eng
