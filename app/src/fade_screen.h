// The service curtain's template "FadeScreen" and the start-up scene "InitScene".
#pragma once

#include "engine/core/scene.h"

namespace app {
void RegisterFadeScreenTemplate();
void BuildInitScene(eng::Scene& scene);
}  // namespace app
