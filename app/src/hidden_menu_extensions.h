// What this product adds to the hidden information menu: the debug log switch, the
// unlock-progress and music toggles and the rate-me line.
#pragma once

namespace app {

// Registers them once at start, with their priorities.
void RegisterHiddenMenuExtensions();

}  // namespace app
