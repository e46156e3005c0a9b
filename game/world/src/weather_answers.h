// Reading the answers of the two weather services: where the device is (latitude, longitude
// and city) and which weather condition the service reports, by its condition id. Also the
// one warning per kind of failure that a run logs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/world/weather_enums.h"

namespace WeatherAnswers {

struct Location {
  std::string lat, lon;  // the answer's numbers, in the shortest text that reads back the same
  std::string city;      // empty when the answer names none; control characters dropped
};

// The weather service's condition ids, first to last, and the sky's condition for them.
struct IdRange {
  int first, last;
  WeatherConditions conditions;
};
inline constexpr IdRange kIdRanges[] = {
    {200, 299, WeatherConditions::Thunderstorm},
    {300, 399, WeatherConditions::Rain},  // drizzle
    {500, 504, WeatherConditions::Rain},
    {511, 511, WeatherConditions::RainShower},  // freezing rain
    {520, 531, WeatherConditions::RainShower},
    {600, 699, WeatherConditions::Snow},
    {700, 799, WeatherConditions::Fog},  // mist, haze, dust and the like
    {800, 800, WeatherConditions::Clear},
    {801, 804, WeatherConditions::Clouds},
};

// The location of a geolocation answer; nothing unless it has a numeric "lat" in -90..90
// and "lon" in -180..180.
std::optional<Location> ReadLocation(std::string_view body);
// The condition of a weather answer's weather[0].id; nothing when that id is missing or
// the table does not have it.
std::optional<WeatherConditions> ReadWeather(std::string_view body);
std::optional<WeatherConditions> ConditionsForId(int id);

enum class Failure { LocationRequest, LocationAnswer, WeatherRequest, WeatherAnswer };
// Logs `message` as a warning the first time this run that `kind` of failure happens.
void LogFailure(Failure kind, std::string_view message);

}  // namespace WeatherAnswers
