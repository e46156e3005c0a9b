/*
 * Records each cloud event as one JSON line with the local time, the event name and its
 * parameters, and passes it to AppendEventLine.
 */
#include "framework/services/cloud_analytics.h"

#include "engine/core/clock.h"
#include "event_lines_file.h"

namespace Tesk::CloudServices {

void CloudAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void CloudAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  nlohmann::ordered_json line;
  line["at"] = eng::Clock::LocalNow().ToString();
  line["event"] = name;
  // An array of entries keeps the order of parameters and any repeated names. The reference points
  // into line, whose members ordered_json keeps in a vector, so adding another key to line while
  // list is in use could invalidate it.
  auto& list = line["parameters"] = nlohmann::ordered_json::array();
  for (const Parameter& p : parameters) {
    nlohmann::ordered_json entry;
    entry["name"] = p.name;
    std::visit(
        [&entry](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          entry["type"] = std::is_same_v<V, int64_t>  ? "int"
                          : std::is_same_v<V, double> ? "double"
                                                      : "text";
          entry["value"] = v;
        },
        p.value);
    list.push_back(std::move(entry));
  }
  AppendEventLine(fileName, line);
}

}  // namespace Tesk::CloudServices
