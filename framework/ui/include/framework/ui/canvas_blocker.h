// A rectangle that locks the canvas under it: its being enabled and disabled, and clicks on
// it, are told to everyone through two events, so that a screen can ignore its own controls
// meanwhile.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "framework/core/delegate.h"

namespace Tesk {

class CanvasBlocker : public eng::Component, public eng::IPointerClickHandler {
 public:
  using LockHandler = Delegate<void(bool)>;
  using ClickHandler = Delegate<void()>;

  // Raised with true when a blocker is enabled and with false when it is disabled.
  static void AddOnCanvasLocked(LockHandler handler);
  static void RemoveOnCanvasLocked(const LockHandler& handler);
  static void AddOnClick(ClickHandler handler);
  static void RemoveOnClick(const ClickHandler& handler);

  void OnPointerClick(eng::PointerEventData& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tesk
