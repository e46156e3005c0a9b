// The engine's command-line flags, and the flags that replay a recorded run.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"

namespace eng {

// A recording's first line: the flags that make a replay of it take the same course.
std::string ReplayFlags(const EngineOptions& options, uint64_t seed);

}  // namespace eng
