// Removes its object `seconds` of game time after OnStart is called (wired to an event).
#pragma once

#include "engine/core/component.h"

namespace Tesk {

class DestroyWithDelay : public eng::Component {
 public:
  float seconds = 3;

  void OnStart();
};

}  // namespace Tesk
