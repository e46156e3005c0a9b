// The button of an in-app update, which this build does not offer: it takes its object off
// the screen as soon as it is made.
#pragma once

#include "engine/core/component.h"

namespace Tesk {

class UpdateAppButton : public eng::Component {
 protected:
  void Awake() override;
};

}  // namespace Tesk
