/*
 * Maps time periods and weather conditions to fixed names. WeatherConditionsData looks up its rows
 * by these names and the state dump prints them, so a name changed here has to change in those
 * tables too.
 */
#include "game/world/weather_enums.h"

std::string_view TimePeriodName(TimePeriod period) {
  switch (period) {
    case TimePeriod::EarlyInTheMorning:
      return "EarlyInTheMorning";
    case TimePeriod::Morning:
      return "Morning";
    case TimePeriod::Day:
      return "Day";
    case TimePeriod::Evening:
      return "Evening";
    case TimePeriod::Twilight:
      return "Twilight";
    case TimePeriod::Night:
      return "Night";
  }
  // Reached only by a value outside the enum; the tables have no such key.
  return "";
}

std::string_view WeatherConditionsName(WeatherConditions conditions) {
  switch (conditions) {
    case WeatherConditions::Clear:
      return "Clear";
    case WeatherConditions::Clouds:
      return "Clouds";
    case WeatherConditions::Rain:
      return "Rain";
    case WeatherConditions::RainShower:
      return "RainShower";
    case WeatherConditions::Thunderstorm:
      return "Thunderstorm";
    case WeatherConditions::Fog:
      return "Fog";
    case WeatherConditions::Snow:
      return "Snow";
  }
  return "";
}
