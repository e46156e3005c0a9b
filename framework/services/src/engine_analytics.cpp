#include "framework/services/engine_analytics.h"

#include "engine/core/clock.h"
#include "event_lines_file.h"

namespace Tesk::EngineServices {

void EngineAnalytics::CustomEvent(std::string_view name) { CustomEvent(name, {}); }

void EngineAnalytics::CustomEvent(std::string_view name, const EventData& data) {
  nlohmann::ordered_json line;
  line["at"] = eng::Clock::LocalNow().ToString();
  line["event"] = name;
  auto& fields = line["data"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : data) std::visit([&](const auto& v) { fields[key] = v; }, value);
  AppendEventLine(fileName, line);
}

int RemoteSettings::GetInt(std::string_view key, int default_value) {
  auto it = values_.find(key);
  return it == values_.end() ? default_value : it->second;
}

void RemoteSettings::Update(std::map<std::string, int, std::less<>> values) {
  values_ = std::move(values);
  updated_.Invoke();
}

}  // namespace Tesk::EngineServices
