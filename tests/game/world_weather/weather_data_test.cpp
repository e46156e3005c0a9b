/*
 * Checks the two tables behind the look of the sky, one keyed by time of day and one by weather,
 * and the static accessors that merge the selected rows into light, colour and visibility values.
 * The row tests read the tables directly by key and need no selection. The accessor tests first
 * choose a period and a weather through the setters. That choice is shared by the whole process,
 * so the fixture clears it after each test; otherwise the test of an empty selection could see
 * rows chosen by an earlier one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/process_state.h"
#include "game/world/weather_conditions_data.h"

namespace {

using Data = WeatherConditionsData;
using Effect = Data::WeatherEffectsNames;

// Compares each channel within 1e-5, because the expected values come from divisions by 255 and
// products that need not match to the last bit; what names the row in a failure message.
void ExpectColor(eng::Color c, float r, float g, float b, float a, const std::string& what) {
  EXPECT_NEAR(c.r, r, 1e-5f) << what;
  EXPECT_NEAR(c.g, g, 1e-5f) << what;
  EXPECT_NEAR(c.b, b, 1e-5f) << what;
  EXPECT_NEAR(c.a, a, 1e-5f) << what;
}

// No engine runs here: the selection is cleared as an engine's shutdown clears it.
class WeatherDataTest : public ::testing::Test {
 protected:
  void TearDown() override { eng::ProcessState::Clear(); }
};

TEST_F(WeatherDataTest, EveryPeriodRowHoldsItsValues) {
  struct Row {
    const char* key;
    float sun, fg;
    int r, g, b;
    float tl;
    bool is_sun, crickets, shadow;
  };
  const Row rows[] = {{"EarlyInTheMorning", 0.65f, 0.9f, 255, 205, 200, 0, true, false, false},
                      {"Morning", 0.8f, 0.9f, 255, 215, 215, 0, true, false, true},
                      {"Day", 1, 1, 255, 255, 255, 0, true, false, true},
                      {"Evening", 0.6f, 0.85f, 245, 165, 180, 0.1f, true, false, false},
                      {"Twilight", 0.4f, 0.7f, 170, 100, 115, 0.47f, true, true, false},
                      {"Night", 0.1f, 0.4f, 0, 35, 60, 0.66f, false, true, false}};
  // Equal sizes, together with every key being found below, prove that the table has no further
  // rows. The check stops the test at once if the counts differ.
  ASSERT_EQ(Data::LightAndColorValues().size(), std::size(rows));
  for (const Row& row : rows) {
    const WeatherParams& p = Data::LightAndColorValues().at(row.key);
    EXPECT_FLOAT_EQ(p.SunIntensity, row.sun) << row.key;
    EXPECT_FLOAT_EQ(p.ForegroundIntensity, row.fg) << row.key;
    // The rows give the colour in steps of 0 to 255 and the table holds 0 to 1, so 205 is expected
    // as about 0.804. Alpha is 1 in every period.
    ExpectColor(p.SkyColor, row.r / 255.f, row.g / 255.f, row.b / 255.f, 1, row.key);
    EXPECT_FLOAT_EQ(p.TrafficLights, row.tl) << row.key;
    EXPECT_EQ(p.Sun, row.is_sun) << row.key;
    EXPECT_EQ(p.Crickets, row.crickets) << row.key;
    EXPECT_EQ(p.CloudsShadow, row.shadow) << row.key;
  }
}

TEST_F(WeatherDataTest, EveryConditionRowHoldsItsValuesWithTheConstructorsSubstitutions) {
  struct Row {
    const char* key;
    float dec, sky, thunder;
    bool lights;
    float lo, hi;
    int r, g, b, a;
    Effect effect;
  };
  // Clear, Clouds and Fog carry white clouds; Clear and Fog the (1, 1) scale range.
  const Row rows[] = {
      {"Clear", 1, 0, 0, true, 1, 1, 255, 255, 255, 255, Effect::None},
      {"Clouds", 0.9f, 0.05f, 0, true, 1.1f, 1.4f, 255, 255, 255, 255, Effect::None},
      {"Rain", 0.7f, 0.2f, 0.05f, false, 1.2f, 1.5f, 90, 130, 145, 255, Effect::LightRain},
      {"RainShower", 0.65f, 0.25f, 0.1f, false, 1.3f, 1.6f, 70, 110, 145, 255, Effect::HeavyRain},
      {"Thunderstorm", 0.6f, 0.4f, 0.15f, false, 1.4f, 1.8f, 50, 70, 100, 255, Effect::HeavyRain},
      {"Snow", 0.8f, 0.1f, 0, true, 1.2f, 1.5f, 240, 240, 240, 255, Effect::Snow},
      {"Fog", 0.8f, 0.1f, 0, true, 1, 1, 255, 255, 255, 255, Effect::Fog}};
  ASSERT_EQ(Data::WeatherModifierValues().size(), std::size(rows));
  for (const Row& row : rows) {
    const WeatherModifiers& m = Data::WeatherModifierValues().at(row.key);
    EXPECT_FLOAT_EQ(m.SunIntensityFactor, row.dec) << row.key;
    EXPECT_FLOAT_EQ(m.SkyColorChangePercent, row.sky) << row.key;
    EXPECT_FLOAT_EQ(m.thunder_chance, row.thunder) << row.key;
    EXPECT_EQ(m.sky_lights_visible, row.lights) << row.key;
    EXPECT_FLOAT_EQ(m.CloudsScale.x, row.lo) << row.key;
    EXPECT_FLOAT_EQ(m.CloudsScale.y, row.hi) << row.key;
    ExpectColor(m.CloudsColor, row.r / 255.f, row.g / 255.f, row.b / 255.f, row.a / 255.f, row.key);
    EXPECT_EQ(m.WeatherEffect, row.effect) << row.key;
  }
}

TEST_F(WeatherDataTest, ConstructorSubstitutesOnlyAZeroScaleAndTransparentBlack) {
  WeatherModifiers zero(1, 0, 0, true, {0, 0}, {0, 0, 0, 0}, Effect::None);
  EXPECT_EQ(zero.CloudsScale, (eng::Vec2{1, 1}));
  EXPECT_EQ(zero.CloudsColor, eng::Color::White());
  // One component other than zero is enough to keep the given value: a scale of (0, 0.5) stays,
  // and so does black at half alpha. Only when all components are zero does the constructor put in
  // (1, 1) or white.
  WeatherModifiers kept(1, 0, 0, true, {0, 0.5f}, {0, 0, 0, 0.5f}, Effect::None);
  EXPECT_EQ(kept.CloudsScale, (eng::Vec2{0, 0.5f}));
  EXPECT_EQ(kept.CloudsColor, (eng::Color{0, 0, 0, 0.5f}));
}

TEST_F(WeatherDataTest, NothingSelectedGivesZerosAndTheFogEffect) {
  EXPECT_EQ(Data::GetSunIntensity(), 0);
  EXPECT_EQ(Data::GetForegroundIntensity(), 0);
  EXPECT_EQ(Data::GetSkyColor(), eng::Color::Clear());
  EXPECT_FALSE(Data::IsSunVisible());
  EXPECT_FALSE(Data::IsMoonVisible());
  // The effect is Fog here and not None, so a caller that wants no effect has to select a weather
  // first.
  EXPECT_EQ(Data::GetWeatherEffect(), Effect::Fog);
}

TEST_F(WeatherDataTest, AccessorsCombineTheTwoSelections) {
  struct Case {
    TimePeriod period;
    WeatherConditions weather;
    float sun_intensity, fg_intensity, sky_grey;  // sky_grey: r of the sky
    bool sun, moon, crickets, shadow;
  };
  using P = TimePeriod;
  using W = WeatherConditions;
  // Sun intensity is the period's value times the weather's factor times 0.8: Evening with Clouds
  // gives 0.6 * 0.9 * 0.8 = 0.432. The foreground takes the same 0.8 but ignores the weather, so
  // Night stays at 0.4 * 0.8 = 0.32 in rain. The sky's red loses the weather's share, as in
  // Morning with Fog, where 1 - 0.1 = 0.9. A weather that hides the sky lights also silences the
  // crickets and removes the cloud shadow, as the Night/Rain and Day/Thunderstorm rows show.
  const Case cases[] = {
      {P::Day, W::Clear, 0.8f, 0.8f, 1, true, false, false, true},
      {P::Day, W::Thunderstorm, 0.48f, 0.8f, 0.6f, false, false, false, false},
      {P::Night, W::Clear, 0.08f, 0.32f, 0, false, true, true, false},
      {P::Night, W::Rain, 0.056f, 0.32f, 0, false, false, false, false},
      {P::Twilight, W::Clear, 0.32f, 0.56f, 170 / 255.f, true, false, true, false},
      {P::Morning, W::Fog, 0.512f, 0.72f, 0.9f, true, false, false, true},
      {P::Evening, W::Clouds, 0.432f, 0.68f, 245 / 255.f * 0.95f, true, false, false, false},
  };
  for (const Case& c : cases) {
    Data::SetTimePeriod(c.period);
    Data::SetWeatherConditions(c.weather);
    std::string what =
        std::string(TimePeriodName(c.period)) + "/" + std::string(WeatherConditionsName(c.weather));
    EXPECT_NEAR(Data::GetSunIntensity(), c.sun_intensity, 1e-5f) << what;
    EXPECT_NEAR(Data::GetForegroundIntensity(), c.fg_intensity, 1e-5f) << what;
    EXPECT_NEAR(Data::GetSkyColor().r, c.sky_grey, 1e-5f) << what;
    EXPECT_EQ(Data::GetSkyColor().a, 1) << what;
    EXPECT_EQ(Data::IsSunVisible(), c.sun) << what;
    EXPECT_EQ(Data::IsMoonVisible(), c.moon) << what;
    EXPECT_EQ(Data::GetCrickets(), c.crickets) << what;
    EXPECT_EQ(Data::GetCloudsShadow(), c.shadow) << what;
  }
  // The table above looks at red only; this checks that green and blue are darkened by the same
  // 0.4.
  Data::SetTimePeriod(P::Day);
  Data::SetWeatherConditions(W::Thunderstorm);
  ExpectColor(Data::GetSkyColor(), 0.6f, 0.6f, 0.6f, 1, "Day/Thunderstorm");
}

TEST_F(WeatherDataTest, ModifyColorDarkensRgbAndKeepsAlpha) {
  // A share of 0.25 leaves three quarters of each colour channel, so 0.5 becomes 0.375, while the
  // alpha of 0.3 passes through unchanged.
  ExpectColor(Data::ModifyColor(0.25f, {1, 0.5f, 0, 0.3f}), 0.75f, 0.375f, 0, 0.3f, "quarter");
}

}  // namespace
