// A named set of scenery planes kept together in the scene; it has no behaviour.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/world/parallax_plane_base.h"

class ParallaxGroup final : public eng::Component {
 public:
  std::vector<eng::Handle<ParallaxPlaneBase>> Planes;
};
