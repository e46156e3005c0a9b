/*
 * Builds the JSON of the state dump's weather section. AddWeatherDumpSection registers
 * WeatherState with the engine; when that runs, it looks up the controller and the location
 * manager afresh and joins their fields with values worked out from the rows selected in
 * WeatherConditionsData.
 */
#include "weather_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "game/world/location_manager.h"
#include "game/world/weather_conditions_data.h"
#include "game/world/weather_controller.h"

namespace {

using Data = WeatherConditionsData;

const char* EffectName(Data::WeatherEffectsNames effect) {
  switch (effect) {
    case Data::WeatherEffectsNames::Fog:
      return "Fog";
    case Data::WeatherEffectsNames::LightRain:
      return "LightRain";
    case Data::WeatherEffectsNames::HeavyRain:
      return "HeavyRain";
    case Data::WeatherEffectsNames::Snow:
      return "Snow";
    case Data::WeatherEffectsNames::None:
      return "None";
  }
  // Reached only by a value outside the enum; leaving out a default case lets the compiler warn
  // about a forgotten effect.
  return "";
}

// The braces hold pairs of a name and a value, which nlohmann::json turns into an object and not
// an array.
nlohmann::json Body(const WeatherController::SkyObject& body) {
  return {{"enabled", body.enabled}, {"x", body.position.x}, {"y", body.position.y}};
}

}  // namespace

nlohmann::json WeatherState() {
  nlohmann::json j = nlohmann::json::object();
  const WeatherController* w = WeatherController::Instance();
  const LocationManager* l = LocationManager::Instance();
  // Without a controller these keys are missing altogether, while the two location keys below are
  // always written.
  if (w) {
    eng::Color sky = Data::GetSkyColor();
    j["period"] = TimePeriodName(w->period());
    j["weather"] = WeatherConditionsName(w->Weather);
    j["actual_weather"] = WeatherConditionsName(w->ActualWeather);
    j["sun"] = Body(w->Sun);
    j["moon"] = Body(w->Moon);
    j["sky_color"] = {sky.r, sky.g, sky.b, sky.a};
    j["sun_intensity"] = Data::GetSunIntensity();
    j["foreground_intensity"] = Data::GetForegroundIntensity();
    j["effect"] = EffectName(Data::GetWeatherEffect());
    j["thunder_chance"] = Data::GetThunderChance();
    j["weather_requests"] = w->weatherRequests();
  }
  j["location_attempts"] = l ? l->Attempts : 0;
  j["location_answered"] = l && l->Answered;
  return j;
}

void AddWeatherDumpSection() { eng::Engine::AddDumpSection("weather", &WeatherState); }
