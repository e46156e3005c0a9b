// The framework's start-up hooks, in start-up order, as one list handed to the engine.
#pragma once

namespace Tesk {

// Adds every hook to the engine; each hook's exception is caught and logged under its name,
// and the other hooks still run.
void RegisterStartupHooks();

}  // namespace Tesk
