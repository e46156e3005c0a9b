// The framework's start-up hooks, in start-up order, as one list handed to the engine.
#pragma once

namespace Tesk {

// A product's own start-up step after the first scene has loaded (the game's tween set-up);
// it runs after the localization start and before the cloud analytics sink.
struct ProductStartupHook {
  const char* name = nullptr;
  void (*run)() = nullptr;
};

// Adds every hook to the engine; each hook's exception is caught and logged under its name,
// and the other hooks still run.
void RegisterStartupHooks(ProductStartupHook product_hook = {});

}  // namespace Tesk
