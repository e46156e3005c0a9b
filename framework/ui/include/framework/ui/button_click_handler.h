// The base of components that act on the button of their object: takes the button and the
// rectangle, hands each click to OnButtonClick, lets an animator on the object run through a
// pause and, by default, centres the pivot without moving the rectangle.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Button;
class RectTransform;
}  // namespace eng

namespace Tesk {

class ButtonClickHandler : public eng::Component {
 public:
  bool center_pivot = true;  // read when the component is created
  eng::Handle<eng::Button> button;
  eng::Handle<eng::RectTransform> rectTransform;

 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void OnButtonClick() = 0;

 private:
  int subscription_ = 0;
};

}  // namespace Tesk
