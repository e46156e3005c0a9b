// The shell's part of the state dump: the layout, pause and loading flags, the quit
// confirmation, and every touch target and interactive UI element with its screen rectangle,
// so that a script can find what to press.
#pragma once

#include <nlohmann/json.hpp>

// Adds the sections "layout", "paused", "loading", "exit_screen" and "touch_targets".
void AddShellDumpSections();
nlohmann::json TouchTargetsDump();
