// The rate-me panel's prompt text: set to the current language's prompt when enabled.
#pragma once

#include "engine/core/component.h"

namespace Tesk::RateMePlugin {

class TextScript : public eng::Component {
 protected:
  void OnEnable() override;
};

}  // namespace Tesk::RateMePlugin
