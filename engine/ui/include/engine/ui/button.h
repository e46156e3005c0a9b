// A push button: a click (press and release over it) calls the onClick listeners while it is
// interactable.
#pragma once

#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Signal<> onClick;

  // Calls the listeners as a click would; nothing when not active or not interactable.
  void Press();
  void OnPointerClick(PointerEventData& event) override;
};

}  // namespace eng
