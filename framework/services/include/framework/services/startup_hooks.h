// The framework's start-up hooks, in start-up order, as one list handed to the engine.
#pragma once

namespace Tesk {

// A product's own start-up step after the first scene has loaded (the game's tween set-up);
// it runs after the localization start and before the cloud analytics sink.
struct ProductStartupHook {
  const char* name = nullptr;
  void (*run)() = nullptr;
};

// The scene management's hooks, from the library above this one: the splash movie before the
// first scene (first of all), the scene loader's start after it (after the pause manager).
struct FrameworkSceneHooks {
  ProductStartupHook splash_movie;
  ProductStartupHook scene_loader;
};

// Adds every hook to the engine; each hook's exception is caught and logged under its name,
// and the other hooks still run.
void RegisterStartupHooks(ProductStartupHook product_hook = {}, FrameworkSceneHooks scenes = {});

}  // namespace Tesk
