/*
 * Owns the framework settings record and fills it from a JSON file, field by field, through the
 * SettingsFields table. The first call of settings() loads it on demand. A missing or broken file
 * is never fatal: the fields concerned keep their creation values and a warning says why.
 */
#include "framework/core/tesk_settings.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "framework/core/settings_loader.h"
#include "settings_fields.h"

namespace Tesk {
namespace {

struct State {
  TeskSettingsData data;
  bool loaded = false;
  std::string source;
  std::vector<std::string> defaulted;
};

// Kept apart from the record, which every load replaces.
struct Toggles {
  bool unlocked_progress = false;
  bool bad_menu_code_logged = false;
};

State& S() { return eng::ProcessState::Get<State>(); }

void Warn(const std::string& path, const std::string& text) {
  eng::log::Warning("ProjectSettings (" + path + "): " + text);
}

}  // namespace

std::string SettingsFilePath(std::string_view name) {
  return eng::Paths::assetsPath() + "/settings/" + std::string(name) + ".json";
}

TeskSettingsData& TeskSettings::settings() {
  // LoadSettings itself comes back to this method while applying overrides; that ends because
  // LoadFile has set loaded by then.
  if (!S().loaded) LoadSettings();
  return S().data;
}

bool TeskSettings::loaded() { return S().loaded; }
const std::string& TeskSettings::sourcePath() { return S().source; }
const std::vector<std::string>& TeskSettings::defaultedFields() { return S().defaulted; }

bool TeskSettings::isUnlockedProgress() {
  return eng::ProcessState::Get<Toggles>().unlocked_progress;
}
void TeskSettings::set_isUnlockedProgress(bool value) {
  eng::ProcessState::Get<Toggles>().unlocked_progress = value;
}

// The reference may point into the record, whose content the next load replaces, so copy the code
// to keep it.
const std::string& TeskSettings::hiddenMenuCode() {
  static const std::string kShut;
  const std::string& code = settings().hidden_menu_code;
  // Exactly four ASCII digits count: "0420" passes, while "420" and "42a0" do not.
  if (code.size() == 4 &&
      std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return code;
  // The value is a secret: the line says what is wrong, never what it is.
  bool& logged = eng::ProcessState::Get<Toggles>().bad_menu_code_logged;
  // The flag lives in Toggles, so the warning comes once per process and not again after a reload.
  if (!logged)
    eng::log::Warning(
        code.empty() ? "Settings: hidden_menu_code is not set; the hidden menu's gate stays shut"
                     : "Settings: hidden_menu_code is not four digits; the hidden menu's "
                       "gate stays shut");
  logged = true;
  return kShut;
}

void TeskSettings::LoadFile(const std::string& path) {
  State& s = S();
  // Resets everything, so a field absent from the new file can't keep its value from an earlier
  // load.
  s = State();
  // Set before the file is read: a failed load counts as loaded too, and settings() doesn't try
  // again on each call.
  s.loaded = true;
  auto text = eng::Files::Read(path, eng::ReadLimits::kSettings);
  if (!text) {
    Warn(path, "no settings file; every field takes its creation value");
    return;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(*text);
  } catch (const std::exception& e) {
    Warn(path,
         std::string("not valid JSON (") + e.what() + "); every field takes its creation value");
    return;
  }
  if (!doc.is_object()) {
    Warn(path, "expected a JSON object of fields; every field takes its creation value");
    return;
  }
  // Set only once the document is known to be an object, so the path stays empty when the file
  // gave nothing.
  s.source = path;

  for (auto& [key, value] : doc.items())
    if (!SettingsFields::Find(key)) Warn(path, "unknown field '" + key + "' is ignored");
  // Fields stand alone: one with a wrong value falls back by itself and the rest are still read.
  for (const auto& field : SettingsFields::All()) {
    auto it = doc.find(field.name);
    std::string why;
    if (it == doc.end())
      why = "is missing";
    else if (!field.read(*it, s.data, why))
      why = "has a wrong value: " + why;
    else
      continue;
    Warn(path, "field '" + std::string(field.name) + "' " + why + "; it takes its creation value");
    // Missing and wrong fields both land here. The early returns above leave the list empty
    // although every field has its creation value, so look at sourcePath as well.
    s.defaulted.emplace_back(field.name);
  }
}

}  // namespace Tesk
