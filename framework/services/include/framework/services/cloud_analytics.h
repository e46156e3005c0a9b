// The cloud analytics service as this desktop build has it: a stand-in of our own that
// appends each event it is given as one JSON line to analytics/cloud.jsonl in the data
// folder, so a user can read what would have been sent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tesk::CloudServices {

// A typed event parameter.
struct Parameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

class CloudAnalytics {
 public:
  static constexpr std::string_view EventScreenView = "screen_view";
  static constexpr std::string_view ParameterScreenClass = "screen_class";
  static constexpr std::string_view ParameterScreenName = "screen_name";
  static constexpr std::string_view fileName = "cloud.jsonl";

  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
};

}  // namespace Tesk::CloudServices
