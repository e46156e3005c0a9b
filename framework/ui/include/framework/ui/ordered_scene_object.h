// Makes a scene object an ordered view: while enabled it is listed at `order`, and the
// manager shows or hides the object itself.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "framework/ui/ordered_views_manager.h"

namespace Tesk {

class OrderedSceneObject : public eng::Component, public IOrderedView {
 public:
  int32_t order = 0;
  // Set while the manager itself activates or deactivates the object, which must not
  // list or unlist it.
  bool ignoreNext = false;
  eng::Signal<> OnShown;
  eng::Signal<> OnHide;

  void OnVisibilityChanged(bool visible) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace Tesk
