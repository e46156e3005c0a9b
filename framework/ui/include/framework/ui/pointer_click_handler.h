// A click of its object, told to whoever subscribed: the catcher behind dialogue panels and
// any plain rectangle that must take a tap.
#pragma once

#include <functional>

#include "engine/core/signal.h"
#include "framework/ui/pointer_click_base.h"

namespace Tesk {

class PointerClickHandler : public PointerClickBase {
 public:
  eng::Signal<eng::PointerEventData&> click;

  // Adds a click handler; returns this component, for chaining.
  PointerClickHandler* OnClick(std::function<void(eng::PointerEventData&)> handler);

 protected:
  void Click(eng::PointerEventData& event) override;
};

}  // namespace Tesk
