// The engine's own analytics and remote-settings services as this desktop build has them:
// stand-ins of our own. Custom events are appended as JSON lines to analytics/engine.jsonl
// in the data folder; remote settings hold what they were last given and have no source
// on the desktop.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/core/safe_event.h"

namespace Tesk::EngineServices {

class EngineAnalytics {
 public:
  using Value = std::variant<std::string, float, int32_t>;
  using EventData = std::vector<std::pair<std::string, Value>>;
  static constexpr std::string_view fileName = "engine.jsonl";

  static void CustomEvent(std::string_view name);
  static void CustomEvent(std::string_view name, const EventData& data);

  // Privacy switches of the engine's service; false and true until set.
  static bool limitUserTracking();
  static void set_limitUserTracking(bool limit);
  static bool deviceStatsEnabled();
  static void set_deviceStatsEnabled(bool enabled);
};

class RemoteSettings {
 public:
  static int GetInt(std::string_view key, int default_value);
  // New settings arrive: they replace the old ones and the update is announced.
  static void Update(std::map<std::string, int, std::less<>> values);
  static void AddOnUpdated(Delegate<void()> handler);
  static void RemoveOnUpdated(const Delegate<void()>& handler);
};

}  // namespace Tesk::EngineServices
