// The program's start-up once its flags are read: the engine (as the product fieldshot), the
// settings, the window, the scenes, the framework's start-up hooks and dump sections, and the
// links between the layers. main() and the game benchmark start the same way through it.
#pragma once

#include <functional>

#include "engine/core/engine.h"

namespace app {

// 0 when everything is up and the engine can boot; otherwise the exit status (2 for bad
// input, 1 without a window) after a message on standard error, with the engine shut down.
// `after_engine_init` runs right after the engine has started, before anything else.
int StartProgram(eng::EngineOptions options, const char* window_title = "Fieldshot",
                 const std::function<void()>& after_engine_init = {});

}  // namespace app
