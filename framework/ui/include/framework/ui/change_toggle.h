// The state of one toggle made by the canvas constructor: a coloured flag that sits on the
// left half in green while on and on the right half in red while off.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/atomic_handler_list.h"
#include "framework/core/delegate.h"

namespace eng {
class Image;
class Text;
class Toggle;
}  // namespace eng

namespace Tesk {

class ChangeToggle final : public eng::Component {
 public:
  using Handler = Delegate<void(ChangeToggle*, bool)>;

  eng::Handle<eng::Image> background;
  eng::Handle<eng::Text> label;
  eng::Handle<eng::Toggle> toggle;
  // Raised after each change; any thread may subscribe.
  AtomicHandlerList<Handler> OnChangeEvent;

  // Shows `isOn` on the flag, then raises OnChangeEvent.
  void Change(bool isOn);
};

}  // namespace Tesk
