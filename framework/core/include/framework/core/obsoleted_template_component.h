// Marks a retired object in a scene: when it starts it says so in the log and switches
// its object off.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Tesk {

class ObsoletedTemplateComponent final : public eng::Component {
 public:
  std::string comment;  // why the object was retired, or what replaces it

 protected:
  void Start() override;
};

}  // namespace Tesk
