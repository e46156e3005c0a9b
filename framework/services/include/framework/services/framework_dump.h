// The framework's part of the --dump-state snapshot.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tesk {

// The "framework" section: the services on the persistent host, the pause, the settings
// files in use with what took creation values and the overrides, and the analytics sinks.
nlohmann::json FrameworkState();
// Adds FrameworkState to the engine's dump as the section "framework".
void AddFrameworkDumpSection();

}  // namespace Tesk
