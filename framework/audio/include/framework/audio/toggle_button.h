// The base of settings switches: finds the toggle on its object, hands its value changes to
// OnValueChanged, lets an animator on the object run through a pause and, by default, centres
// its pivot without moving the rectangle.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"

namespace Tesk {

class ToggleButton : public eng::Component {
 public:
  bool center_pivot = true;

  eng::Toggle* toggle() const { return toggle_.get(); }
  // Sets the toggle, which also reports the change to OnValueChanged.
  void SetToggle(bool on);

 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void OnValueChanged(bool on) = 0;

 private:
  eng::Handle<eng::Toggle> toggle_;
  eng::Handle<eng::RectTransform> rectTransform_;
  int subscription_ = 0;
};

}  // namespace Tesk
