/*
 * Turns a time of day and a weather condition into the numbers the sky is drawn with. Two fixed
 * tables, keyed by the names that TimePeriodName and WeatherConditionsName return, hold a row for
 * a period and a row for a condition. The two setters copy a row each into a selection kept in the
 * process state, and the getters read that selection, combining both rows where the weather alters
 * the period's look. Both setters have to run before the combined values mean anything.
 */
#include "game/world/weather_conditions_data.h"

#include <stdexcept>

#include "engine/core/process_state.h"

namespace {

using Effect = WeatherConditionsData::WeatherEffectsNames;

// Channels go from 0..255 to 0..1, so 51 becomes 0.2.
constexpr eng::Color Rgba(int r, int g, int b, int a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

struct Table {
  std::map<std::string, WeatherParams> periods;
  std::map<std::string, WeatherModifiers> conditions;
};

// The rows selected last; none until the engine's first selection.
struct Selection {
  WeatherParams period;
  WeatherModifiers conditions;
};

Table MakeTable() {
  Table t;
  t.periods = {
      {"EarlyInTheMorning", {0.65f, 0.9f, Rgba(255, 205, 200, 255), 0, true, false, false}},
      {"Morning", {0.8f, 0.9f, Rgba(255, 215, 215, 255), 0, true, false, true}},
      {"Day", {1, 1, Rgba(255, 255, 255, 255), 0, true, false, true}},
      {"Evening", {0.6f, 0.85f, Rgba(245, 165, 180, 255), 0.1f, true, false, false}},
      {"Twilight", {0.4f, 0.7f, Rgba(170, 100, 115, 255), 0.47f, true, true, false}},
      {"Night", {0.1f, 0.4f, Rgba(0, 35, 60, 255), 0.66f, false, true, false}},
  };
  const eng::Color none = eng::Color::Clear();  // stands for white
  t.conditions = {
      {"Clear", {1, 0, 0, true, {0, 0}, none, Effect::None}},
      {"Clouds", {0.9f, 0.05f, 0, true, {1.1f, 1.4f}, none, Effect::None}},
      {"Rain",
       {0.7f, 0.2f, 0.05f, false, {1.2f, 1.5f}, Rgba(90, 130, 145, 255), Effect::LightRain}},
      {"RainShower",
       {0.65f, 0.25f, 0.1f, false, {1.3f, 1.6f}, Rgba(70, 110, 145, 255), Effect::HeavyRain}},
      {"Thunderstorm",
       {0.6f, 0.4f, 0.15f, false, {1.4f, 1.8f}, Rgba(50, 70, 100, 255), Effect::HeavyRain}},
      {"Snow", {0.8f, 0.1f, 0, true, {1.2f, 1.5f}, Rgba(240, 240, 240, 255), Effect::Snow}},
      {"Fog", {0.8f, 0.1f, 0, true, {0, 0}, none, Effect::Fog}},
  };
  return t;
}

// The rows never change: made once.
const Table& T() {
  // Built at the first call, so nothing depends on the order in which static objects are made. The
  // map references handed out below stay valid because this table is never replaced.
  static const Table table = MakeTable();
  return table;
}

Selection& Selected() { return eng::ProcessState::Get<Selection>(); }
const WeatherParams& P() { return Selected().period; }
const WeatherModifiers& M() { return Selected().conditions; }

}  // namespace

WeatherParams::WeatherParams(float sun_intensity, float foreground_intensity, eng::Color sky,
                             float traffic_lights, bool sun, bool crickets, bool clouds_shadow)
    : SunIntensity(sun_intensity),
      ForegroundIntensity(foreground_intensity),
      TrafficLights(traffic_lights),
      SkyColor(sky),
      Sun(sun),
      Crickets(crickets),
      CloudsShadow(clouds_shadow) {}

WeatherModifiers::WeatherModifiers(float sun_factor, float sky_darkening, float thunder,
                                   bool lights, eng::Vec2 clouds_scale, eng::Color clouds_color,
                                   WeatherConditionsData::WeatherEffectsNames effect)
    : SunIntensityFactor(sun_factor),
      SkyColorChangePercent(sky_darkening),
      thunder_chance(thunder),
      sky_lights_visible(lights),
      CloudsScale(clouds_scale),
      CloudsColor(clouds_color),
      WeatherEffect(effect) {
  // Rows that give no scale write {0, 0}, as Clear and Fog do. A squared length under 1e-10 is
  // taken as that and becomes the neutral scale of 1.
  if (clouds_scale.x * clouds_scale.x + clouds_scale.y * clouds_scale.y < 1e-10f)
    CloudsScale = {1, 1};
  if (clouds_color == eng::Color::Clear()) CloudsColor = eng::Color::White();
}

const std::map<std::string, WeatherParams>& WeatherConditionsData::LightAndColorValues() {
  return T().periods;
}
const std::map<std::string, WeatherModifiers>& WeatherConditionsData::WeatherModifierValues() {
  return T().conditions;
}
const WeatherParams& WeatherConditionsData::SelectedParams() { return P(); }
const WeatherModifiers& WeatherConditionsData::SelectedModifiers() { return M(); }

// The row is copied, so it holds until the next call. at() throws std::out_of_range when the name
// is not a key, so a new period needs both a name and a row in MakeTable.
void WeatherConditionsData::SetTimePeriod(TimePeriod period) {
  Selected().period = T().periods.at(std::string(TimePeriodName(period)));
}

// Works as SetTimePeriod does, but leaves the period's row alone, so either half can change
// without the other.
void WeatherConditionsData::SetWeatherConditions(WeatherConditions conditions) {
  Selected().conditions = T().conditions.at(std::string(WeatherConditionsName(conditions)));
}

// percent is a share from 0 to 1 that is taken off red, green and blue; alpha stays.
// Thunderstorm's 0.4 turns Day's white channels from 1 into 0.6.
eng::Color WeatherConditionsData::ModifyColor(float percent, eng::Color col) {
  return {col.r - col.r * percent, col.g - col.g * percent, col.b - col.b * percent, col.a};
}

eng::Color WeatherConditionsData::GetSkyColor() {
  return ModifyColor(M().SkyColorChangePercent, P().SkyColor);
}
eng::Color WeatherConditionsData::GetCloudsColor() { return M().CloudsColor; }
eng::Vec2 WeatherConditionsData::GetCloudsScale() { return M().CloudsScale; }
// Evening under Rain gives 0.6 * 0.7 = 0.42 of SunMaxIntensity.
float WeatherConditionsData::GetSunIntensity() {
  return P().SunIntensity * M().SunIntensityFactor * SunMaxIntensity;
}
// Only the period dims the foreground; the weather row has no factor for it.
float WeatherConditionsData::GetForegroundIntensity() {
  return P().ForegroundIntensity * ForegroundMaxIntensity;
}
float WeatherConditionsData::GetTrafficLights() { return P().TrafficLights; }
float WeatherConditionsData::GetThunderChance() { return M().thunder_chance; }
WeatherConditionsData::WeatherEffectsNames WeatherConditionsData::GetWeatherEffect() {
  return M().WeatherEffect;
}
// The condition has to leave the sky lights visible, and the period's Sun flag then picks one
// body, so sun and moon are never up together. Under Rain neither is.
bool WeatherConditionsData::IsSunVisible() { return P().Sun && M().sky_lights_visible; }
bool WeatherConditionsData::IsMoonVisible() { return !P().Sun && M().sky_lights_visible; }
// Among the periods only Twilight and Night have crickets, and weather that hides the sky lights
// silences them too.
bool WeatherConditionsData::GetCrickets() { return P().Crickets && M().sky_lights_visible; }
bool WeatherConditionsData::GetCloudsShadow() { return P().CloudsShadow && M().sky_lights_visible; }
