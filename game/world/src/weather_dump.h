// The "weather" section of the state dump: the sky as the controller last set it and the
// progress of the two web requests.
#pragma once

#include <nlohmann/json_fwd.hpp>

nlohmann::json WeatherState();
void AddWeatherDumpSection();
