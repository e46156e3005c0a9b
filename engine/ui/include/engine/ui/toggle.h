// An on/off control: a click flips it; its graphic shows while it is on (faded or at once);
// in a ToggleGroup, turning one on turns the others off.
#pragma once

#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace eng {

class ToggleGroup;

enum class ToggleTransition { None, Fade };

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Handle<Graphic> graphic;  // shown while on
  Signal<bool> onValueChanged;

  bool isOn() const { return is_on_; }
  // Calls onValueChanged when the value changes.
  void set_isOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const;
  void set_group(ToggleGroup* group);

  void OnPointerClick(PointerEventData& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic(bool instant);

  bool is_on_ = true;
  Handle<ToggleGroup> group_;
};

}  // namespace eng
