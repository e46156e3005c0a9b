// The game's own settings file, "settings/GameSettings.json" among the assets: a flat JSON
// object of named texts, numbers and switches (service hosts, keys) that the game's code
// reads by name with a fallback.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Tesk {

class GameSettingsFile {
 public:
  // The value under `key`, or `fallback` when the file has none of that type (logged).
  static std::string GetText(std::string_view key, std::string_view fallback = "");
  static long long GetInt(std::string_view key, long long fallback = 0);
  static double GetNumber(std::string_view key, double fallback = 0);
  static bool GetBool(std::string_view key, bool fallback = false);
  static bool Has(std::string_view key);

  // Reads the file; a missing or unreadable file, or an entry that is not a text, number or
  // switch, is logged and left out.
  static void LoadFile(const std::string& path);
  // Replaces the value of an existing key with `value`, read as that key's type; false
  // with the reason in `why` when the key is unknown or the value does not fit.
  static bool Override(std::string_view key, std::string_view value, std::string& why);
  static const std::string& sourcePath();
  static const nlohmann::json& values();
};

}  // namespace Tesk
