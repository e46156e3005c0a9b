/*
 * Loads the framework and game settings files and then lays the command line overrides on top.
 * AddSettingsOverride just stores the text, so overrides have to be added before LoadSettings runs
 * to have an effect. Each one goes to the framework record if that has the name, otherwise to the
 * game settings. At the end the debug channels are pointed at the loaded record.
 */
#include "framework/core/settings_loader.h"

#include "engine/core/flags.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "framework/core/awake_static.h"
#include "framework/core/game_settings_file.h"
#include "framework/core/tesk_debug.h"
#include "framework/core/tesk_settings.h"
#include "settings_fields.h"

namespace Tesk {
namespace {

struct State {
  std::vector<std::string> overrides;  // "NAME=VALUE", as given
};

std::vector<std::string>& Overrides() { return eng::ProcessState::Get<State>().overrides; }

// Reads the record on each call, so a later reload or change shows up without setting the source
// again.
Utility::DebugSettingsFlags FlagsFromSettings() {
  const TeskSettingsData& s = TeskSettings::settings();
  return {s.audio_controller_debug, s.scene_loader_debug};
}

// Empty when the override took effect, otherwise why not.
std::string Apply(std::string_view name, std::string_view value) {
  std::string why;
  if (const auto* field = SettingsFields::Find(name)) {
    nlohmann::json j;
    if (field->takes_text) {
      j = std::string(value);
    } else {
      // The last argument turns exceptions off; text that isn't JSON gives a discarded value
      // instead.
      j = nlohmann::json::parse(value, nullptr, false);
      if (j.is_discarded()) j = std::string(value);  // refused below with the field's reason
    }
    if (field->read(j, TeskSettings::settings(), why)) return {};
    return why;
  }
  if (GameSettingsFile::Has(name)) return GameSettingsFile::Override(name, value, why) ? "" : why;
  return "no setting of this name in ProjectSettings or GameSettings";
}

}  // namespace

void AddSettingsFlags(eng::FlagParser& parser) {
  parser.Add("--set", "NAME=VALUE", "override one setting of the settings files for this run",
             [](std::string_view v) -> std::string {
               if (!AddSettingsOverride(v)) return "expected NAME=VALUE";
               return {};
             });
}

bool AddSettingsOverride(std::string_view text) {
  size_t eq = text.find('=');
  // A name is required but a value is not: "=x" and "x" are refused, while "x=" is kept and sets
  // an empty text.
  if (eq == 0 || eq == std::string_view::npos) return false;
  Overrides().emplace_back(text);
  return true;
}

const std::vector<std::string>& settingsOverrides() { return Overrides(); }

std::optional<std::string> LoadSettings() {
  // Must come before the overrides, since it replaces the whole record and would wipe them. It
  // also marks the settings as loaded, so the settings() call in Apply doesn't come back here.
  TeskSettings::LoadFile(SettingsFilePath("ProjectSettings"));
  GameSettingsFile::LoadFile(SettingsFilePath("GameSettings"));
  for (auto& [key, value] : GameSettingsFile::values().items())
    if (SettingsFields::Find(key))
      eng::log::Warning("GameSettings: '" + key +
                        "' has the name of a framework setting; --set changes the framework's");
  std::optional<std::string> error;
  // Applied in the order given, so the last of two for one name wins. The first failure ends the
  // loop, and the overrides before it stay in force.
  for (const std::string& o : Overrides()) {
    std::string_view name = std::string_view(o).substr(0, o.find('='));
    // The split is at the first equals sign: "a=b=c" sets a to "b=c".
    std::string why = Apply(name, std::string_view(o).substr(name.size() + 1));
    if (why.empty()) continue;
    error = "--set " + std::string(name) + ": " + why;
    eng::log::Error("Settings: " + *error);
    break;
  }
  Utility::TeskDebugExtensions::SetSettingsSource(&FlagsFromSettings);
  return error;
}

}  // namespace Tesk
