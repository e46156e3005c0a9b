// The particle systems of each weather effect, set by the scene for the weather controller.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"

class ParticlesHolder : public eng::Component {
 public:
  using Systems = std::vector<eng::Handle<eng::ParticleSystem>>;
  Systems LightRainParticle;
  Systems HeavyRainParticle;
  Systems FogParticle;
  Systems SnowParticle;
};
