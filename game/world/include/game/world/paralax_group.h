// A named set of scenery planes kept together in the scene; it has no behaviour.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/world/paralax_plan_base.h"

class ParalaxGroup final : public eng::Component {
 public:
  std::vector<eng::Handle<ParalaxPlanBase>> Paralaxers;
};
