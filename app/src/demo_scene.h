// The demonstration scene: the field, a target, the ball on its spot and bodies falling
// under gravity, to see the engine's drawing and physics at work.
#pragma once

#include "engine/core/scene.h"

namespace app {
void BuildDemoScene(eng::Scene& scene);
}
