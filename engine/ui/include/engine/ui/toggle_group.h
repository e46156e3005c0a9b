// Toggles of which at most one is on; without allowSwitchOff exactly one stays on (the first
// is turned on at start when none is, and the one that is on cannot be clicked off).
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_behaviour.h"

namespace eng {

class Toggle;

class ToggleGroup final : public UiBehaviour {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // The toggles that are on.
  void ActiveToggles(std::vector<Toggle*>& out) const;
  void SetAllTogglesOff(bool notify = true);
  // Turns every other toggle off, as `toggle` was turned on.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  // Turns one toggle on when none is and switching off is not allowed, and keeps only the
  // first of several that are on.
  void EnsureValidState();

 protected:
  void Start() override { EnsureValidState(); }

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);

  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace eng
