// Pop-up views that must not pile up: only the group with the highest order shows, the
// others wait hidden until it goes, and all of them hide while a full-screen ad is visible.
// The stack keeps views weakly: a view destroyed while listed is dropped with a warning.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace Tesk {

class IOrderedView {
 public:
  virtual void OnVisibilityChanged(bool visible) = 0;

 protected:
  ~IOrderedView() = default;
};

class OrderedViewsManager {
 public:
  // One entry of the stack. The stack lists them from the top (highest order) down.
  struct ViewNode {
    int32_t order = 0;
    bool visible = false;  // last told to the view
    // The view, or null once its component is gone.
    IOrderedView* value() const;

    eng::Handle<eng::Component> component;
    IOrderedView* view = nullptr;  // followed only while `component` lives
    uint64_t serial = 0;  // tells one insertion from another while handlers change the stack
  };

  // A view must be a component: its lifetime is how the stack tells a lost view. With order 0
  // it goes on top of the others.
  static void AddView(IOrderedView* view, int32_t order = 0);
  static void RemoveView(IOrderedView* view);
  static void SetVisibility(bool visible);  // false while a full-screen ad is visible
  static bool global_visible();
  static bool IsVisibilityAny();
  static int32_t GetNextOrder();  // on top of every view: top order + 1, or 1 when empty
  // Tells every view whether it shows; `simple` stops at the second hidden order group.
  static void Refresh(bool simple = false);

  // From the top down; lost views may still be listed until the next walk.
  static const std::vector<ViewNode>& nodes();
  static const ViewNode* topNode();
  static const ViewNode* lowestNode();
};

}  // namespace Tesk
