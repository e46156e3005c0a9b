/*
 * Emits onClick on a click or a direct Press while the button is active and interactable.
 */
#include "engine/ui/button.h"

#include "engine/core/world.h"

namespace eng {

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  World::Guard("Button.onClick", [this] { onClick.Emit(); });
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace eng
