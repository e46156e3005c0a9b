/*
 * Gathers the framework's state into one JSON object for the engine's dump.
 * AddFrameworkDumpSection hands FrameworkState to the engine, and each call of it reads the
 * current state afresh, then runs the parts that other modules registered through
 * AddFrameworkDumpPart. Setting overrides pass through MaskedOverrides first.
 */
#include "framework/services/framework_dump.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/process_state.h"
#include "framework/core/awake_static.h"
#include "framework/core/catched_exception.h"
#include "framework/core/game_settings_file.h"
#include "framework/core/pause_manager.h"
#include "framework/core/service_container.h"
#include "framework/core/settings_loader.h"
#include "framework/core/tesk_settings.h"
#include "framework/services/analytics_manager.h"

namespace Tesk {
namespace {

// "Class" for the host's own components, "Object/Class" below it.
void ListComponents(const eng::GameObject& go, const std::string& path, nlohmann::json& out) {
  // Components already marked destroyed are left out. A component of class Mixer on a child named
  // Audio is listed as "Audio/Mixer".
  for (const auto& c : go.components())
    if (!c->destroyed()) out.push_back(path + CatchedException::ClassName(typeid(*c)));
  for (const eng::Transform* child : go.transform().children())
    ListComponents(*child->gameObject(), path + child->gameObject()->name() + "/", out);
}

// "name=value" overrides with the value of a secret setting (an API key, a password, a token,
// the hidden menu's code) masked, so the dump never shows one.
nlohmann::json MaskedOverrides() {
  nlohmann::json out = nlohmann::json::array();
  for (const std::string& entry : settingsOverrides()) {
    size_t eq = entry.find('=');
    std::string name = entry.substr(0, eq);
    std::string lower = name;
    // The words below are lower case, so the name is lowered before the search. The cast matters
    // because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool secret = false;
    // Matching is by substring and looks at the name alone, so "Api_Key=abc" is shown as
    // "Api_Key=***". A new kind of secret setting needs a word here unless its name already
    // contains one.
    for (const char* word : {"key", "secret", "password", "token", "hidden_menu_code"})
      if (lower.find(word) != std::string::npos) secret = true;
    // An entry without '=' has no value to hide and is shown as it is.
    out.push_back(secret && eq != std::string::npos ? name + "=***" : entry);
  }
  return out;
}

// Registered callbacks stay here for the process and run again at each dump, so whatever they
// capture must live as long.
struct DumpParts {
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> parts;
};

}  // namespace

void AddFrameworkDumpPart(std::string name, std::function<nlohmann::json()> part) {
  eng::ProcessState::Get<DumpParts>().parts.emplace_back(std::move(name), std::move(part));
}

nlohmann::json FrameworkState() {
  nlohmann::json j;
  nlohmann::json agents = nlohmann::json::array();
  // Without a host the list stays an empty array.
  if (eng::GameObject* host = ServiceContainer::existingHost()) ListComponents(*host, "", agents);
  j["agents"] = agents;
  j["service_canvas"] = ServiceContainer::hasCanvas();
  j["pause"] = {{"paused", PauseManager::IsPaused()},
                {"app_pause_allowed", PauseManager::allowAppPause()}};
  j["static_awake"] = AwakeStatic::enabled();
  j["settings"] = {{"file", TeskSettings::sourcePath()},
                   {"game_file", GameSettingsFile::sourcePath()},
                   {"creation_values", TeskSettings::defaultedFields()},
                   {"overrides", MaskedOverrides()}};
  // Uses the same platform test as AnalyticsManager::Log, so sinks can be above 0 while
  // dispatching is false and no event reaches them.
  j["analytics"] = {{"dispatching", eng::Application::isMobilePlatform()},
                    {"sinks", AnalyticsManager::logEventHandlerCount()}};
  // Runs last, so a part named like a built-in key, such as "pause", replaces that entry. An
  // exception from a part is not caught here and ends the whole dump section.
  for (const auto& [name, part] : eng::ProcessState::Get<DumpParts>().parts) j[name] = part();
  return j;
}

void AddFrameworkDumpSection() { eng::Engine::AddDumpSection("framework", &FrameworkState); }

}  // namespace Tesk
