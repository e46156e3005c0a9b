// The framework's part of the --dump-state snapshot.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Tesk {

// The "framework" section: the services on the persistent host, the pause, the settings
// files in use with what took creation values and the overrides, and the analytics sinks.
nlohmann::json FrameworkState();
// Adds FrameworkState to the engine's dump as the section "framework".
void AddFrameworkDumpSection();
// A further field of the "framework" section, from a library above this one.
void AddFrameworkDumpPart(std::string name, std::function<nlohmann::json()> part);

}  // namespace Tesk
