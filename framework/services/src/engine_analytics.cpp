/*
 * Records engine analytics events as JSON lines and holds the tracking options and remote settings
 * in process-wide state. RemoteSettings::Update replaces the settings and then notifies its
 * subscribers, which read the new values back through GetInt.
 */
#include "framework/services/engine_analytics.h"

#include "engine/core/clock.h"
#include "engine/core/process_state.h"
#include "event_lines_file.h"

namespace Tesk::EngineServices {
namespace {

struct State {
  bool limit_user_tracking = false;
  bool device_stats_enabled = true;
  // Empty until the first Update, so GetInt returns the caller's default until then. The
  // transparent comparator lets find take a string_view without building a string.
  std::map<std::string, int, std::less<>> remote_values;
  SafeEventRef<void()> remote_updated;
};

State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

bool EngineAnalytics::limitUserTracking() { return S().limit_user_tracking; }
void EngineAnalytics::set_limitUserTracking(bool limit) { S().limit_user_tracking = limit; }
bool EngineAnalytics::deviceStatsEnabled() { return S().device_stats_enabled; }
void EngineAnalytics::set_deviceStatsEnabled(bool enabled) { S().device_stats_enabled = enabled; }

void EngineAnalytics::CustomEvent(std::string_view name) { CustomEvent(name, {}); }

void EngineAnalytics::CustomEvent(std::string_view name, const EventData& data) {
  nlohmann::ordered_json line;
  line["at"] = eng::Clock::LocalNow().ToString();
  line["event"] = name;
  auto& fields = line["data"] = nlohmann::ordered_json::object();
  // Assigning by key means that a repeated name keeps only its last value.
  for (const auto& [key, value] : data) std::visit([&](const auto& v) { fields[key] = v; }, value);
  AppendEventLine(fileName, line);
}

int RemoteSettings::GetInt(std::string_view key, int default_value) {
  const auto& values = S().remote_values;
  auto it = values.find(key);
  return it == values.end() ? default_value : it->second;
}

void RemoteSettings::Update(std::map<std::string, int, std::less<>> values) {
  State& s = S();
  // The whole map is replaced, so a key missing from the new one falls back to its default. This
  // must come before Invoke, or handlers calling GetInt would still read the old values.
  s.remote_values = std::move(values);
  s.remote_updated.Invoke();
}

void RemoteSettings::AddOnUpdated(Delegate<void()> handler) {
  S().remote_updated += std::move(handler);
}
void RemoteSettings::RemoveOnUpdated(const Delegate<void()>& handler) {
  S().remote_updated -= handler;
}

}  // namespace Tesk::EngineServices
