// What the sky is made of: one row of sky parameters per period of the day, one row of
// modifiers per weather condition, the selected row of each (kept until the engine shuts
// down), and the values the sky components apply, combined from the two selections.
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
  bool Crickets = false;
  bool CloudsShadow = false;  // clouds dim the sunlight now and then

  WeatherParams() = default;
  WeatherParams(float sun_intensity, float foreground_intensity, eng::Color sky,
                float traffic_lights, bool sun, bool crickets, bool clouds_shadow);
};

// How one weather condition changes the sky.
struct WeatherModifiers;

class WeatherConditionsData {
 public:
  enum class WeatherEffectsNames : int32_t {
    Fog = 0,
    LightRain = 1,
    HeavyRain = 2,
    Snow = 3,
    None = 4
  };

  static const std::map<std::string, WeatherParams>& LightAndColorValues();
  static const std::map<std::string, WeatherModifiers>& WeatherModifierValues();
  static const WeatherParams& SelectedParams();
  static const WeatherModifiers& SelectedModifiers();
  static constexpr float SunMaxIntensity = 0.8f;
  static constexpr float ForegroundMaxIntensity = 0.8f;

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
  // The colour with r, g and b each darkened by `percent` of itself (0 = unchanged).
  static eng::Color ModifyColor(float percent, eng::Color col);
};

struct WeatherModifiers {
  float SunIntensityFactor = 0;     // factor on the sun intensity (1 = no dimming)
  float SkyColorChangePercent = 0;  // fraction by which the sky's r, g, b darken
  float thunder_chance = 0;         // per strike occasion; 0 turns thunder off
  bool sky_lights_visible = false;  // sun or moon, crickets and cloud shadows allowed
  eng::Vec2 CloudsScale;            // lowest and highest random cloud scale
  eng::Color CloudsColor{0, 0, 0, 0};
  WeatherConditionsData::WeatherEffectsNames WeatherEffect =
      WeatherConditionsData::WeatherEffectsNames::Fog;

  WeatherModifiers() = default;
  // A zero scale range stands for (1, 1), a transparent-black colour for white.
  WeatherModifiers(float sun_factor, float sky_darkening, float thunder, bool lights,
                   eng::Vec2 clouds_scale, eng::Color clouds_color,
                   WeatherConditionsData::WeatherEffectsNames effect);
};
