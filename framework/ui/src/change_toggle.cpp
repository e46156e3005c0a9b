/*
 * Shows a toggle's state with a tinted flag over the left half for on and the right half for off,
 * then tells the handlers.
 */
#include "framework/ui/change_toggle.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Tesk {

void ChangeToggle::Change(bool isOn) {
  if (eng::Image* flag = background.get()) {
    eng::RectTransform* rt = flag->rectTransform();
    if (isOn) {
      rt->SetAnchors({0, 0}, {0.5f, 1});
      flag->color = eng::Color(150 / 255.f, 220 / 255.f, 160 / 255.f, 1);
    } else {
      rt->SetAnchors({0.5f, 0}, {1, 1});
      flag->color = eng::Color(215 / 255.f, 160 / 255.f, 160 / 255.f, 1);
    }
  }
  // Looping over a snapshot lets a handler change the subscriptions meanwhile.
  if (auto handlers = OnChangeEvent.Snapshot())
    for (const Handler& handler : *handlers) handler(this, isOn);
}

}  // namespace Tesk
