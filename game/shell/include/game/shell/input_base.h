// The base of every touch target: a component on an object with a 2D collider that the input
// manager calls for each phase of a finger's touch.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class InputBase : public eng::Component {
 public:
  // True while this target holds focus; the target sets and clears it itself.
  bool focus = false;

  bool IsFocused() const { return focus; }

  // Each takes the touch's world point; true when the target handled it.
  virtual bool OnTouchDown(eng::Vec2 world_point);
  virtual bool OnTouchUp(eng::Vec2 world_point);
  virtual bool OnTouchMove(eng::Vec2 world_point);
  virtual bool OnTouchExit(eng::Vec2 world_point);

 protected:
  // A destroyed target must not stay in the focus list. Subclasses that override this call it.
  void OnDestroy() override;
};

// A touch target that never handles a touch, so a hit on it never stops the dispatch.
class InertTouchTarget : public InputBase {};
