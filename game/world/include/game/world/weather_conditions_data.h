// What the sky is made of: one row of sky parameters per period of the day, one row of
// modifiers per weather condition, the selected row of each, and the values the sky
// components apply, combined from the two selections.
#pragma once

#include <map>
#include <string>

#include "engine/core/math.h"
#include "game/world/weather_enums.h"

// The sky of one period of the day.
struct WeatherParams {
  float SunIntensity = 0;         // share of the maximal sunlight, 0 to 1
  float ForegroundIntensity = 0;  // share of the maximal foreground light, 0 to 1
  float TrafficLights = 0;        // 0 by day up to 0.66 at night
  eng::Color SkyColor{0, 0, 0, 0};
  bool Sun = false;  // the sky body is the sun (else the moon)
  bool Krickets = false;
  bool CloudsShadow = false;  // clouds dim the sunlight now and then

  WeatherParams() = default;
  WeatherParams(float S_int, float FgInt, eng::Color sky, float TL, bool sun, bool krickets,
                bool clouds_shadow);
};

// How one weather condition changes the sky.
struct WeatherModificators;

class WeatherConditionsData {
 public:
  enum class WeatherEffectsNames : int32_t {
    Fog = 0,
    LightRain = 1,
    HeavyRain = 2,
    Snow = 3,
    None = 4
  };

  static const std::map<std::string, WeatherParams>& LightAndColValues();
  static const std::map<std::string, WeatherModificators>& WeatherModificatorValues();
  static const WeatherParams& w_params();
  static const WeatherModificators& w_modificators();
  static constexpr float SunMaxIntensity = 0.8f;
  static constexpr float FGMaxIntensity = 0.8f;

  static void SetTimePeriod(TimePeriod period);
  static void SetWeatherConditions(WeatherConditions conditions);

  static eng::Color GetSkyColor();
  static eng::Color GetCloudsColor();
  static eng::Vec2 GetCloudsScale();
  static float GetSunIntensity();
  static float GetForegroundIntensity();
  static float GetTrafficLights();
  static float GetThunderChance();
  static WeatherEffectsNames GetWeatherEffect();
  static bool IsSunVisible();
  static bool IsMoonVisible();
  static bool GetCrickets();
  static bool GetCloudsShadow();
  // The colour with r, g and b each darkened by `persent` of itself (0 = unchanged).
  static eng::Color ModifyColor(float persent, eng::Color col);

  // Back to nothing selected (tests).
  static void ClearSelection();
};

struct WeatherModificators {
  float S_int_decrease = 0;         // factor on the sun intensity (1 = no dimming)
  float SkyColorChangePersent = 0;  // fraction by which the sky's r, g, b darken
  float thunder_chance = 0;         // per strike occasion; 0 turns thunder off
  bool sky_lights_visible = false;  // sun or moon, crickets and cloud shadows allowed
  eng::Vec2 CloudsScale;            // lowest and highest random cloud scale
  eng::Color CloudsCol{0, 0, 0, 0};
  WeatherConditionsData::WeatherEffectsNames WeatherEffect =
      WeatherConditionsData::WeatherEffectsNames::Fog;

  WeatherModificators() = default;
  // A zero scale range stands for (1, 1), a transparent-black colour for white.
  WeatherModificators(float S_dec, float SkyChange, float thunder, bool lights,
                      eng::Vec2 cloudsScale, eng::Color cloudsCol,
                      WeatherConditionsData::WeatherEffectsNames W_effect);
};
