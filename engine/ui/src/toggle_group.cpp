/*
 * Keeps at most one toggle of a set on by switching the others off when one reports itself on.
 * Toggles are held by handles that can go empty, so loops test each before use.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/toggle.h"

namespace eng {

void ToggleGroup::Register(Toggle& toggle) {
  for (auto& t : toggles_)
    if (t.get() == &toggle) return;
  toggles_.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Handle<Toggle>& t) { return !t || t.get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& t : toggles_)
    if (t && t->isOn()) return true;
  return false;
}

void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
  for (auto& t : toggles_)
    if (t && t->isOn()) out.push_back(t.get());
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Without this, Toggle::Set would turn the last toggle straight back on.
  allowSwitchOff = true;
  for (size_t i = 0; i < toggles_.size(); ++i)
    if (Toggle* t = toggles_[i].get()) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // Handlers run inside the loop and may add or remove toggles, so it goes by index and reads the
  // size afresh each time.
  for (size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* t = toggles_[i].get();
    if (!t || t == &toggle || !t->isOn()) continue;
    // Turning it off must not bounce back through this group.
    t->is_on_ = false;
    t->ShowGraphic(t->toggleTransition == ToggleTransition::None);
    if (notify) World::Guard("Toggle.onValueChanged", [t] { t->onValueChanged.Emit(false); });
  }
}

// If several toggles are on, the first registered stays on; if none is and one is required, the
// front one is turned on.
void ToggleGroup::EnsureValidState() {
  Toggle* first_on = nullptr;
  for (auto& t : toggles_)
    if (t && t->isOn()) {
      first_on = t.get();
      break;
    }
  if (first_on) {
    NotifyToggleOn(*first_on, true);
  } else if (!allowSwitchOff && !toggles_.empty() && toggles_.front()) {
    toggles_.front()->set_isOn(true);
  }
}

}  // namespace eng
