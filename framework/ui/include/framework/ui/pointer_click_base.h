// The base of components that act on a click of their object: a click goes through only while
// the object has no selectable control, or its control is interactable.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace eng {
class Selectable;
}

namespace Tesk {

class PointerClickBase : public eng::Component, public eng::IPointerClickHandler {
 public:
  // The control on the same object, found at the first click when not set.
  eng::Handle<eng::Selectable> selectable;

  void OnPointerClick(eng::PointerEventData& event) override;

 protected:
  virtual void Click(eng::PointerEventData& event) = 0;
};

}  // namespace Tesk
