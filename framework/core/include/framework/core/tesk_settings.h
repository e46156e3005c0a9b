// The framework settings as loaded from the assets' file "settings/ProjectSettings.json":
// what is missing or wrong there takes its creation value, with a log line naming it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/tesk_settings_data.h"

namespace Tesk {

class TeskSettings {
 public:
  // The loaded settings; the first use loads them (with the command line's overrides).
  static TeskSettingsData& settings();
  // Set by the hidden menu's "Unlock progress" toggle.
  static bool isUnlockedProgress();
  static void set_isUnlockedProgress(bool value);
  static bool AllowedAssetBundles() { return settings().asset_bundle_storage_enabled; }
  // The code the hidden menu's gate expects: the setting hidden_menu_code when it is four
  // digits, otherwise empty (a gate that never opens), logged once.
  static const std::string& hiddenMenuCode();

  // Reads the record from `path`; a missing or unreadable file gives the creation values.
  static void LoadFile(const std::string& path);
  // The file the settings were read from; empty when every field has its creation value.
  static const std::string& sourcePath();
  // Fields of a file that was read that took their creation value: missing or wrong.
  static const std::vector<std::string>& defaultedFields();
  static bool loaded();
};

// The settings file named `name` among the assets.
std::string SettingsFilePath(std::string_view name);

}  // namespace Tesk
