#include "weather_answers.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace WeatherAnswers {
namespace {

using Json = nlohmann::json;

// The kinds of failure already logged this run.
struct Logged {
  std::array<bool, size_t(Failure::WeatherAnswer) + 1> kinds{};  // WeatherAnswer comes last
};

Json Parse(std::string_view body) { return Json::parse(body, nullptr, /*allow_exceptions=*/false); }

// A number of the object `j` under `key` within -limit..limit, in the shortest text that
// reads back as the same number.
std::optional<std::string> Coordinate(const Json& j, const char* key, double limit) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return std::nullopt;
  double value = it->get<double>();
  if (!(value >= -limit && value <= limit)) return std::nullopt;
  return it->dump();
}

}  // namespace

std::optional<Location> ReadLocation(std::string_view body) {
  Json j = Parse(body);
  if (!j.is_object()) return std::nullopt;
  std::optional<std::string> lat = Coordinate(j, "lat", 90), lon = Coordinate(j, "lon", 180);
  if (!lat || !lon) return std::nullopt;
  Location location{*lat, *lon, {}};
  if (auto city = j.find("city"); city != j.end() && city->is_string())
    for (char c : city->get_ref<const std::string&>())
      if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
        location.city += c;  // no line breaks in the log
  return location;
}

std::optional<WeatherConditions> ReadWeather(std::string_view body) {
  Json j = Parse(body);
  if (!j.is_object()) return std::nullopt;
  auto weather = j.find("weather");
  if (weather == j.end() || !weather->is_array() || weather->empty()) return std::nullopt;
  const Json& first = (*weather)[0];
  if (!first.is_object()) return std::nullopt;
  auto id = first.find("id");
  if (id == first.end() || !id->is_number_integer()) return std::nullopt;
  int64_t value = id->get<int64_t>();
  if (value < 0 || value > 9999) return std::nullopt;  // no id is that long
  return ConditionsForId(int(value));
}

std::optional<WeatherConditions> ConditionsForId(int id) {
  for (const IdRange& range : kIdRanges)
    if (range.first <= id && id <= range.last) return range.conditions;
  return std::nullopt;
}

void LogFailure(Failure kind, std::string_view message) {
  bool& logged = eng::ProcessState::Get<Logged>().kinds[size_t(kind)];
  if (logged) return;
  logged = true;
  eng::log::Warning(message);
}

}  // namespace WeatherAnswers
