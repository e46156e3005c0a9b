// The base of every layout controller: the game manager drives a layout only through these
// three operations.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"

class BaseController : public eng::Component {
 public:
  // The layout's root, activated and deactivated as a whole.
  eng::Handle<eng::GameObject> self;

  // The layout is being shown.
  virtual void Init() {}
  // One frame while the layout is active and no transition runs.
  virtual void Process() {}
  // The layout is being hidden.
  virtual void Release() {}
};
