// Loading both settings files, the framework's and the game's, and the command line's
// "--set NAME=VALUE" overrides of any of their settings for one run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class FlagParser;
}

namespace Tesk {

// Registers --set (repeatable). Only the form is checked here; names and values are checked
// against the settings when they load.
void AddSettingsFlags(eng::FlagParser& parser);
// Adds one "NAME=VALUE" override, as --set does; false when it is not of that form.
bool AddSettingsOverride(std::string_view name_equals_value);
// The overrides in effect, as given.
const std::vector<std::string>& settingsOverrides();

// (Re)loads both files and applies the overrides, then hands the settings to the start-up
// gate and the log channels. Returns the message of the first override whose name no
// setting has or whose value does not fit; the settings keep what was applied before it.
std::optional<std::string> LoadSettings();

}  // namespace Tesk
