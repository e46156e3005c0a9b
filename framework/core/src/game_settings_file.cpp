/*
 * Keeps the game's settings as a flat table of JSON values, read from one file and shared through
 * the process state. The typed getters go through Find, which loads the settings on first use, and
 * they fall back to the caller's built-in value with a warning when a key is absent or has another
 * type. LoadFile replaces the whole table, and Override changes single entries in it.
 */
#include "framework/core/game_settings_file.h"

#include <nlohmann/json.hpp>

#include "engine/core/flags.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "framework/core/settings_loader.h"

namespace Tesk {
namespace {

using nlohmann::json;

struct State {
  json values = json::object();
  bool loaded = false;
  std::string source;
};

State& S() { return eng::ProcessState::Get<State>(); }

// The pointer leads into the shared table, so it must not be kept across a LoadFile, which
// replaces that table.
const json* Find(std::string_view key) {
  if (!S().loaded) LoadSettings();
  auto it = S().values.find(std::string(key));
  return it == S().values.end() ? nullptr : &*it;
}

void WrongType(std::string_view key, std::string_view expected) {
  eng::log::Warning("GameSettings: '" + std::string(key) + "' is not " + std::string(expected) +
                    "; using the built-in value");
}

void Missing(std::string_view key) {
  eng::log::Warning("GameSettings: no setting '" + std::string(key) +
                    "'; using the built-in value");
}

}  // namespace

std::string GameSettingsFile::GetText(std::string_view key, std::string_view fallback) {
  const json* v = Find(key);
  // The comma operator logs the warning first and then yields the fallback as the return value.
  if (!v) return Missing(key), std::string(fallback);
  if (!v->is_string()) return WrongType(key, "a text"), std::string(fallback);
  return v->get<std::string>();
}

long long GameSettingsFile::GetInt(std::string_view key, long long fallback) {
  const json* v = Find(key);
  if (!v) return Missing(key), fallback;
  // A value written as 3.0 is a floating-point number in JSON terms and is refused here, while
  // GetNumber accepts both 3 and 3.0.
  if (!v->is_number_integer()) return WrongType(key, "a whole number"), fallback;
  return v->get<long long>();
}

double GameSettingsFile::GetNumber(std::string_view key, double fallback) {
  const json* v = Find(key);
  if (!v) return Missing(key), fallback;
  if (!v->is_number()) return WrongType(key, "a number"), fallback;
  return v->get<double>();
}

bool GameSettingsFile::GetBool(std::string_view key, bool fallback) {
  const json* v = Find(key);
  if (!v) return Missing(key), fallback;
  if (!v->is_boolean()) return WrongType(key, "true or false"), fallback;
  return v->get<bool>();
}

// Tells only that the key exists, whatever its type, and logs nothing when it does not.
bool GameSettingsFile::Has(std::string_view key) { return Find(key) != nullptr; }

void GameSettingsFile::LoadFile(const std::string& path) {
  State& s = S();
  // Drops earlier values and overrides. Setting loaded before the read means that a failed file is
  // not tried again at each lookup; the table just stays empty.
  s = State();
  s.loaded = true;
  auto text = eng::Files::Read(path, eng::ReadLimits::kSettings);
  if (!text) {
    eng::log::Warning("GameSettings (" + path + "): no settings file; built-in values apply");
    return;
  }
  json doc;
  try {
    doc = json::parse(*text);
  } catch (const std::exception& e) {
    eng::log::Warning("GameSettings (" + path + "): not valid JSON (" + e.what() +
                      "); built-in values apply");
    return;
  }
  if (!doc.is_object()) {
    eng::log::Warning("GameSettings (" + path + "): expected a JSON object; built-in values apply");
    return;
  }
  // Set only once the document has proved to be an object, so sourcePath() is empty after a failed
  // load.
  s.source = path;
  for (auto& [key, value] : doc.items()) {
    if (value.is_string() || value.is_number() || value.is_boolean())
      s.values[key] = value;
    else
      eng::log::Warning("GameSettings (" + path + "): '" + key +
                        "' is not a text, number or switch and is ignored");
  }
}

// Changes a setting but never its kind: the stored value's type selects how the text is read, so 5
// goes through ParseInteger and 5.0 through ParseNumber. On failure the old value stays and why
// holds the reason. It does not trigger loading, so the settings must be loaded first.
bool GameSettingsFile::Override(std::string_view key, std::string_view value, std::string& why) {
  auto it = S().values.find(std::string(key));
  if (it == S().values.end()) return why = "no such setting", false;
  json& slot = *it;
  if (slot.is_string()) {
    slot = std::string(value);
  } else if (slot.is_boolean()) {
    if (value != "true" && value != "false") return why = "expected true or false", false;
    slot = value == "true";
  } else if (slot.is_number_integer()) {
    auto n = eng::ParseInteger(value);
    if (!n) return why = "expected a whole number", false;
    slot = *n;
  } else {
    auto n = eng::ParseNumber(value);
    if (!n) return why = "expected a number", false;
    slot = *n;
  }
  return true;
}

const std::string& GameSettingsFile::sourcePath() { return S().source; }

const nlohmann::json& GameSettingsFile::values() {
  if (!S().loaded) LoadSettings();
  return S().values;
}

}  // namespace Tesk
