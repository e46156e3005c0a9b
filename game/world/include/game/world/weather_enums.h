// The periods of the day and the weather conditions the sky can show (stored as 32-bit numbers).
#pragma once

#include <cstdint>
#include <string_view>

enum class TimePeriod : int32_t {
  EarlyInTheMorning = 0,
  Morning = 1,
  Day = 2,
  Evening = 3,
  Twilight = 4,
  Night = 5,
};

enum class WeatherConditions : int32_t {
  Clear = 0,
  Clouds = 1,
  Rain = 2,
  RainShower = 3,
  Thunderstorm = 4,
  Fog = 5,
  Snow = 6,
};

// The enumerator's own name ("Day", "Thunderstorm"): the key of the weather table's rows.
std::string_view TimePeriodName(TimePeriod period);
std::string_view WeatherConditionsName(WeatherConditions conditions);
