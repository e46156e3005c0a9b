// What the application hands to the framework's start-up: the scene management hooks and
// the scene loader's and curtain's parts of the state dump.
#pragma once

#include "framework/services/startup_hooks.h"

namespace Tesk::SceneManagement {

// The splash movie (before the first scene) and the scene loader's start (after it).
FrameworkSceneHooks SceneStartupHooks();
// "scene_loader" and "fade" in the dump's "framework" section.
void AddSceneDumpParts();

}  // namespace Tesk::SceneManagement
