/*
 * Runs a weather controller on a headless engine and checks it from the clock through to the scene
 * objects. Most tests set the local clock or the Weather field, call Init or Process, then read
 * the controller's state and the parts it drives. Init shows what Weather and the clock say at
 * that moment. Process is the frame step: it puts ActualWeather on show at the first frame of play
 * and after a demonstration, and it moves the demonstration's own clock. Expected lights and
 * colours are read from WeatherConditionsData, whose selections Init has just made, so they are
 * compared after Init.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/random.h"
#include "weather_fixture.h"

namespace {

using P = TimePeriod;
using W = WeatherConditions;
using Data = WeatherConditionsData;

class WeatherControllerTest : public test::WeatherTest {};

TEST_F(WeatherControllerTest, PeriodComesFromTheClocksWholeHour) {
  struct Case {
    const char* clock;
    P period;
  };
  // Both sides of every boundary are tried. Minutes are dropped, so 04:59 counts as hour 4 and is
  // still Night, while 05:00 is already Morning.
  const Case cases[] = {{"00:00", P::Night},    {"04:30", P::Night},    {"04:59", P::Night},
                        {"05:00", P::Morning},  {"06:59", P::Morning},  {"07:00", P::Day},
                        {"17:59", P::Day},      {"18:00", P::Evening},  {"19:59", P::Evening},
                        {"20:00", P::Twilight}, {"21:59", P::Twilight}, {"22:00", P::Night},
                        {"23:59", P::Night}};
  for (const Case& c : cases) {
    SetClock((std::string("2024-07-10T") + c.clock).c_str());
    weather->Init();
    EXPECT_EQ(weather->period(), c.period) << c.clock;
  }
  // A direct call can pass the fraction 4.75, which lies between the whole hours 4 (Night) and 5
  // (Morning).
  EXPECT_EQ(weather->GetTimePeriod(4.75f, 0), P::EarlyInTheMorning);  // reachable only so
}

TEST_F(WeatherControllerTest, SunAndMoonRideTheirArcs) {
  const float W_ = kHalfWidth, H = kMaxHeight;
  // The expected height for a horizontal place: x is scaled so that the edge W_ is 90 degrees,
  // giving H at 0 and 0 at either edge. Past the right edge the sign is turned, so x = 1.133 W_ is
  // 102 degrees and gives about -0.83 for H = 4.
  auto arc = [&](float x) {
    float y = H * std::abs(std::cos(x / W_ * 90 * 0.017453292f));
    return x > W_ ? -y : y;
  };
  struct Case {
    const char* clock;
    bool sun;
    float x;
  };
  // The sun crosses 2 * W_ in the 15 hours from 05:00, so 21:00 is hour 16 and lies beyond the
  // edge. The moon's time runs from 21:30: 23:00 gives 1.5, and 02:00 counts as 26 and gives 4.5.
  const Case cases[] = {
      {"12:30", true, 0},                        // the top of the arc
      {"05:00", true, -W_},                      // rises at the left edge
      {"20:00", true, W_},                       // sets at the right edge
      {"21:00", true, 16 * 2 * W_ / 15 - W_},    // below the horizon
      {"23:00", false, 1.5f * 2 * W_ / 7 - W_},  // t = 1.5 of the 7-hour night
      {"02:00", false, 4.5f * 2 * W_ / 7 - W_},  // 24 added after midnight
  };
  for (const Case& c : cases) {
    SetClock((std::string("2024-07-10T") + c.clock).c_str());
    weather->Init();
    const WeatherController::SkyObject& body = c.sun ? weather->Sun : weather->Moon;
    EXPECT_TRUE(body.enabled) << c.clock;
    EXPECT_NEAR(body.position.x, c.x, 1e-4f) << c.clock;
    EXPECT_NEAR(body.position.y, arc(c.x), 1e-4f) << c.clock;
    eng::GameObject* object = c.sun ? sun : moon;
    EXPECT_NEAR(object->transform().localPosition().x, c.x, 1e-4f) << c.clock;
    EXPECT_EQ(sun->activeSelf(), c.sun) << c.clock;
    EXPECT_EQ(moon->activeSelf(), !c.sun) << c.clock;
    EXPECT_EQ(stars->gameObject()->activeSelf(), !c.sun) << c.clock;
  }
  // The last two cases moved only the moon, so the sun must still be where 21:00 left it. This
  // check depends on the moon cases coming last.
  EXPECT_NEAR(weather->Sun.position.y, arc(16 * 2 * W_ / 15 - W_), 1e-4f);
  SetClock("2024-07-10T12:30");
  weather->Init();
  EXPECT_NEAR(weather->Sun.position.y, H, 1e-4f);
}

TEST_F(WeatherControllerTest, EachConditionShowsItsEffectLightsAndThunder) {
  struct Case {
    W weather;
    const char* effects;
    bool bodies;
    bool thunder;
  };
  const Case cases[] = {{W::Clear, "", true, false},
                        {W::Clouds, "", true, false},
                        {W::Rain, "LightRain", false, true},
                        {W::RainShower, "HeavyRain HeavyRain", false, true},
                        {W::Thunderstorm, "HeavyRain HeavyRain", false, true},
                        {W::Fog, "Fog", true, false},
                        {W::Snow, "Snow", true, false}};
  for (const char* clock : {"2024-07-10T12:00", "2024-07-10T23:00"}) {
    SetClock(clock);
    for (const Case& c : cases) {
      std::string what = std::string(clock) + " " + std::string(WeatherConditionsName(c.weather));
      weather->Weather = c.weather;
      weather->Init();
      EXPECT_EQ(ShownEffects(), c.effects) << what;
      EXPECT_EQ(sun->activeSelf() || moon->activeSelf(), c.bodies) << what;
      // The stars are checked only when the bodies are hidden, because a clear noon shows the sun
      // without any stars.
      if (!c.bodies) {
        EXPECT_FALSE(stars->gameObject()->activeSelf()) << what;
      }
      EXPECT_EQ(animator->enabled(), c.thunder) << what;
      // These four compare the scene with the accessors, so they prove that the values were passed
      // on; the numbers themselves are tested in the data tests.
      EXPECT_FLOAT_EQ(thunder->ThunderChance, Data::GetThunderChance()) << what;
      EXPECT_FLOAT_EQ(general->intensity, Data::GetSunIntensity()) << what;
      EXPECT_FLOAT_EQ(foreground->intensity, Data::GetForegroundIntensity()) << what;
      EXPECT_EQ(sky->color, Data::GetSkyColor()) << what;
    }
  }
}

TEST_F(WeatherControllerTest, RandomWeatherFollowsItsChancesAndTheWinter) {
  auto draw = [&](int n) {
    std::map<W, int> seen;
    for (int i = 0; i < n; ++i) ++seen[weather->GetRandomWeather()];
    return seen;
  };
  weather->bad_weather_chance = 0;
  auto fair = draw(2000);
  // Counted before the lookup below, since operator[] on the map would add an entry for a weather
  // that was not drawn.
  EXPECT_EQ(fair.size(), 2u);
  EXPECT_NEAR(fair[W::Clouds] / 2000.0, 0.4, 0.05);  // 3 or 4 of 0..4

  weather->bad_weather_chance = 1;
  auto summer = draw(2000);
  EXPECT_EQ(summer.count(W::Snow) + summer.count(W::Clear) + summer.count(W::Clouds), 0u);
  // Fog takes a tenth of the bad draws and a thunderstorm 0.6 of the remaining 0.9, which is 0.54.
  // The margins are over four standard deviations for 2000 draws.
  EXPECT_NEAR(summer[W::Fog] / 2000.0, 0.1, 0.03);
  EXPECT_NEAR(summer[W::Thunderstorm] / 2000.0, 0.9 * 0.6, 0.05);

  for (const char* winter : {"2024-01-15T12:00", "2024-02-15T12:00", "2024-12-15T12:00"}) {
    SetClock(winter);
    auto seen = draw(500);
    EXPECT_EQ(seen[W::Fog] + seen[W::Snow], 500) << winter;
    // With a tenth going to fog, about 450 of 500 are expected to be snow, so 400 leaves ample
    // room for chance.
    EXPECT_GT(seen[W::Snow], 400) << winter;
  }
  SetClock("2024-03-01T12:00");
  EXPECT_EQ(draw(500).count(W::Snow), 0u);
}

TEST_F(WeatherControllerTest, FirstFrameOfPlayShowsTheActualWeatherOnce) {
  weather->ActualWeather = W::Snow;
  weather->Init();
  EXPECT_EQ(ShownEffects(), "");
  weather->Process();
  EXPECT_EQ(weather->Weather, W::Snow);
  EXPECT_EQ(ShownEffects(), "Snow");
  weather->ActualWeather = W::Rain;  // an answer arriving mid-round waits for the next round
  weather->Process();
  EXPECT_EQ(ShownEffects(), "Snow");
  // Init shows Weather, not ActualWeather, so the new round's weather has to be put there first.
  weather->Weather = W::Rain;
  weather->Init();
  EXPECT_EQ(ShownEffects(), "LightRain");
}

TEST_F(WeatherControllerTest, DemonstrationRunsAFastClockAndRestoresTheActualSky) {
  weather->ActualWeather = weather->Weather = W::Fog;
  weather->Process();  // the actual sky first
  weather->DemoTimelapse = true;
  weather->TimelapseSpeed = 0.5f;
  weather->WeatherChangePeriod = 0;  // never a new weather
  weather->TransitionTime = 0.5f;
  for (int i = 0; i < 30; ++i) weather->Process();
  EXPECT_EQ(weather->Weather, W::Fog);
  EXPECT_EQ(weather->timelapseHour, 14);  // 30 half hours from midnight, less the first step

  // A new weather on the first frame of every third hour, not again within it.
  weather->WeatherChangePeriod = 3;
  weather->bad_weather_chance = 1;
  // Starts one hour short of a multiple of the period, with the flag cleared, so that the turn to
  // hour 3 is the first occasion for a draw.
  weather->timelapseHour = 2;
  weather->timelapseMinutes = 0;
  weather->randomised = false;
  weather->Process();  // hour 2, on to 2.5
  EXPECT_FALSE(weather->randomise);
  weather->Process();  // on to 2 and a whole hour's fraction: not past it yet
  weather->Process();  // on to 3.5 minus the step: hour 3
  EXPECT_EQ(weather->timelapseHour, 3);
  // This is the first call that begins in hour 3, so it makes the draw.
  weather->Process();
  EXPECT_TRUE(weather->randomise);
  EXPECT_NE(weather->Weather, W::Clear);  // every draw is bad weather here
  weather->Process();
  EXPECT_FALSE(weather->randomise);

  weather->DemoTimelapse = false;
  weather->Process();
  // One call is enough to drop the demonstration's hour and drawn weather: Fog comes from
  // ActualWeather, and Day from the real clock at noon.
  EXPECT_EQ(weather->Weather, W::Fog);
  EXPECT_EQ(weather->period(), P::Day);
  EXPECT_EQ(ShownEffects(), "Fog");
}

TEST_F(WeatherControllerTest, DemonstrationBlendsTheSkyOverTheTransitionTime) {
  weather->Process();
  weather->DemoTimelapse = true;
  weather->TimelapseSpeed = 0;  // hour 0: night
  weather->WeatherChangePeriod = 0;
  weather->TransitionTime = 1;
  weather->Process();
  EXPECT_FLOAT_EQ(general->intensity, 0.8f);  // still the day's sunlight
  // At 0.02 s a frame this is 1.2 s, past the one-second transition, so the night values are
  // reached in full.
  Frames(60);
  EXPECT_NEAR(general->intensity, 0.08f, 1e-4f);
  EXPECT_NEAR(sky->color.b, 60 / 255.f, 1e-4f);
}

TEST_F(WeatherControllerTest, ReleaseHidesEveryEffect) {
  // A thunderstorm shows two systems, so hiding just the first would fail here.
  weather->Weather = W::Thunderstorm;
  weather->Init();
  weather->Release();
  EXPECT_EQ(ShownEffects(), "");
}

}  // namespace
