/*
 * Keeps the sky in step with the hour and the weather: sun, moon, stars, lights, particles,
 * thunder and clouds. UpdateWeather gets a condition from the weather service or at random and
 * only stores it; UpdateWeatherConditions selects the matching rows in WeatherConditionsData, then
 * places the sky bodies and applies the effects from them. Process runs the demo timelapse, which
 * drives that same path with its own clock and puts the actual weather back when it ends. Bind has
 * to come before the first Prepare, which reads the wired camera and particles once.
 */
#include "game/world/weather_controller.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/net/web_request.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/render_tweens.h"
#include "game/shell/wiring_check.h"
#include "game/world/clouds_controller.h"
#include "game/world/thunder_controller.h"
#include "game/world/weather_particles_holder.h"
#include "weather_answers.h"
#include "weather_dump.h"
#include "weather_service.h"

namespace {

using Data = WeatherConditionsData;
using Effect = Data::WeatherEffectsNames;

// The arc of the sky bodies: highest mid-screen, on the horizon at the screen's edges, and
// below it past the right edge (the body has set).
float ArcHeight(float x, float half_width, float max_height) {
  // The angle runs from -90 to 90 degrees across the screen: x = 0 gives max_height, x =
  // half_width gives 0, and x = 1.5 * half_width gives about 0.71 of max_height, which the next
  // line negates.
  float y = max_height * std::abs(std::cos(x / half_width * 90 * 0.017453292f));
  return x > half_width ? -y : y;
}

void SetActive(const eng::Handle<eng::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void WeatherController::Awake() { AddWeatherDumpSection(); }

void WeatherController::Bind(const Wiring& w) {
  Clouds = w.clouds;
  Sky = w.sky;
  Thunder = w.thunder;
  Particles = w.particles;
  SunObject = w.sun;
  MoonObject = w.moon;
  Stars = w.stars;
  GeneralLight = w.general_light;
  ForegroundLight = w.foreground_light;
  Cam = w.camera;
  // Clouds are left out of the check because they are optional: each use tests the handle first.
  WiringCheck("WeatherController")
      .Require(w.sky, "sky")
      .Require(w.thunder, "thunder")
      .Require(w.particles, "particles")
      .Require(w.sun, "sun")
      .Require(w.moon, "moon")
      .Require(w.stars, "stars")
      .Require(w.general_light, "general_light")
      .Require(w.foreground_light, "foreground_light")
      .Require(w.camera, "camera")
      .Report();
}

void WeatherController::Start() { Prepare(); }

// The tweens write to a sky and lights that were wired in from outside, so they must not run on
// after the controller.
void WeatherController::OnDestroy() {
  sky_tween_.Kill();
  general_tween_.Kill();
  foreground_tween_.Kill();
}

// Start, Init and UpdateWeatherConditions all come through here, so whichever runs first does the
// set-up and later calls return at once.
void WeatherController::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  // The orthographic size is half the view's height: size 5 at aspect 1.6 gives a half width of 8.
  if (Cam) screen_half_width = (2 * Cam->orthographicSize) * Cam->aspect() * 0.5f;
  if (Particles) {
    // The lists are indexed by effect, so that SetWeatherEffects can compare an index with the
    // selected effect.
    WeatherParticles[int(Effect::LightRain)] = Particles->LightRainParticle;
    WeatherParticles[int(Effect::HeavyRain)] = Particles->HeavyRainParticle;
    WeatherParticles[int(Effect::Fog)] = Particles->FogParticle;
    WeatherParticles[int(Effect::Snow)] = Particles->SnowParticle;
  }
}

void WeatherController::Init() {
  Prepare();
  if (Clouds) Clouds->Init();
  UpdateWeatherConditions(-1, -1, false);
}

void WeatherController::Process() {
  Timelapse();
  if (Clouds) Clouds->Process();
}

void WeatherController::UpdateWeather() {
  if (LocationManager::Instance()) location_data = LocationManager::Instance()->IpLocation;
  // Without an answered location there is no place to ask about, so no request is made and the
  // weather is drawn at once.
  if (LocationManager::Instance() && LocationManager::Instance()->Answered) {
    ++weather_requests_;
    eng::Routines::Start(WeatherRoutine());
  } else {
    ActualWeather = Weather = GetRandomWeather();
  }
}

// Unhosted: the request always ends (it has a timeout), and the answer goes to whichever
// controller is alive then. An answer without a known weather id fails as a failed request
// does: a random weather.
eng::Routine WeatherController::WeatherRoutine() {
  using WeatherAnswers::Failure;
  auto request = WeatherService::CurrentWeatherRequest(location_data);
  co_await request->Send();
  WeatherController* self = Instance();
  if (!self) co_return;
  std::optional<WeatherConditions> answer;
  if (!request->error().empty())
    WeatherAnswers::LogFailure(Failure::WeatherRequest,
                               "weather: the weather request failed: " + request->error());
  else if (!(answer = self->ParseWeather(request->text())))
    WeatherAnswers::LogFailure(Failure::WeatherAnswer,
                               "weather: the weather answer has no known weather id");
  // One draw serves both fields. Setting ActualWeather as well lets an answer that arrives during
  // the timelapse outlast it, since Timelapse restores the weather from that field.
  self->ActualWeather = self->Weather = answer ? *answer : self->GetRandomWeather();
}

std::optional<WeatherController::WeatherConditions> WeatherController::ParseWeather(
    const std::string& body) const {
  return WeatherAnswers::ReadWeather(body);
}

// A negative hour or minutes is replaced, each on its own, from the local clock. minutes is a
// fraction of an hour, so 12:30 is hour 12 and minutes 0.5.
void WeatherController::UpdateWeatherConditions(float hour, float minutes, bool random_weather) {
  Prepare();
  if (hour < 0 || minutes < 0) {
    eng::DateTime now = eng::Clock::LocalNow();
    if (hour < 0) hour = float(now.hour);
    if (minutes < 0) minutes = now.minute / 60.0f;
  }
  period_ = GetTimePeriod(hour, minutes);
  Data::SetTimePeriod(period_);
  if (random_weather) Weather = GetRandomWeather();
  Data::SetWeatherConditions(Weather);
  // This call and the next read the rows selected above, so the selection has to come first.
  SetSkyObjectsPos(hour, minutes);
  SetWeatherEffects();
}

WeatherController::TimePeriod WeatherController::GetTimePeriod(float hour, float minutes) const {
  (void)minutes;  // the period changes on the whole hour only
  const std::pair<const TimeBounds*, TimePeriod> order[] = {
      {&EarlyInTheMorning, TimePeriod::EarlyInTheMorning},
      {&Morning, TimePeriod::Morning},
      {&Day, TimePeriod::Day},
      {&Evening, TimePeriod::Evening},
      {&Twilight, TimePeriod::Twilight},
  };
  // Bounds include their start and exclude their end, and the first match wins. An hour that fits
  // none of them is Night, so Night can span midnight without a special case.
  for (auto& [bounds, period] : order)
    if (bounds->start <= hour && hour < bounds->end) return period;
  return TimePeriod::Night;
}

// With random set this replaces the stored Weather, but the screen stays as it is until
// UpdateWeatherConditions runs.
WeatherController::WeatherConditions WeatherController::GetWeatherConditions(bool random) {
  if (random) Weather = GetRandomWeather();
  return Weather;
}

// Each draw is reached only when the earlier ones failed, so a chance applies to what is left: fog
// takes 0.1 of the bad weather, and thunder_chance then applies to the other 0.9. In December,
// January and February that remainder is all snow.
WeatherController::WeatherConditions WeatherController::GetRandomWeather() const {
  if (eng::Random::Value() >= bad_weather_chance)
    return eng::Random::Range(0, 5) >= 3 ? WeatherConditions::Clouds : WeatherConditions::Clear;
  if (eng::Random::Value() < 0.1f) return WeatherConditions::Fog;
  int month = eng::Clock::LocalNow().month;
  if (month > 11 || month < 3) return WeatherConditions::Snow;
  if (eng::Random::Value() < thunder_chance) return WeatherConditions::Thunderstorm;
  if (eng::Random::Value() < light_rain_chance) return WeatherConditions::Rain;
  return WeatherConditions::RainShower;
}

// This is the selected condition's chance, not the thunder_chance member that GetRandomWeather
// draws with.
float WeatherController::GetThunderChance() const { return Data::GetThunderChance(); }
bool WeatherController::GetCrickets() const { return Data::GetCrickets(); }

// The next SetWeatherEffects switches the selected effect's particles on again.
void WeatherController::Release() {
  for (auto& systems : WeatherParticles)
    for (auto& system : systems)
      if (system) system->gameObject()->SetActive(false);
}

eng::Vec2 WeatherController::SkyObjectPosition(float x) const {
  return {x, ArcHeight(x, screen_half_width, max_height)};
}

void WeatherController::SetSkyObjectsPos(float hour, float minutes) {
  const float W = screen_half_width;
  Sun.enabled = Data::IsSunVisible();
  Moon.enabled = Data::IsMoonVisible();
  if (Moon.enabled) {
    // Hours since the night began, with a day added after midnight. For a night from 22 to 6, 2:30
    // gives 2 - 22 + 0.5 + 24 = 4.5 of 8 hours, so x becomes 0.125 * W, just past the middle.
    float t = hour - Night.start + minutes + (hour < Night.end ? 24 : 0);
    float x = t * (2 * W / (Night.end + 24 - Night.start)) - W;
    Moon.position = SkyObjectPosition(x);
    if (MoonObject) MoonObject->transform().SetLocalPosition({Moon.position.x, Moon.position.y, 0});
  }
  if (Sun.enabled) {
    // x is -W at Morning.start and W at Evening.end. Later than that it passes W, and ArcHeight
    // puts the sun below the horizon.
    float x = (hour - Morning.start + minutes) * (2 * W / (Evening.end - Morning.start)) - W;
    Sun.position = SkyObjectPosition(x);
    if (SunObject) SunObject->transform().SetLocalPosition({Sun.position.x, Sun.position.y, 0});
  }
  SetActive(MoonObject, Moon.enabled);
  if (Stars) {
    Stars->gameObject()->SetActive(Moon.enabled);
    if (Moon.enabled) {
      if (!Stars->isPlaying()) Stars->Play();
    } else {
      Stars->Stop();
    }
  }
  SetActive(SunObject, Sun.enabled);
}

void WeatherController::SetWeatherEffects() {
  const bool blend = DemoTimelapse;
  // Killed in both modes, because a tween still running would overwrite a colour that is set
  // directly.
  sky_tween_.Kill();
  if (Sky) {
    if (blend)
      sky_tween_ = eng::Tweens::Tint(*Sky, Data::GetSkyColor(), TransitionTime);
    else
      Sky->color = Data::GetSkyColor();
  }

  const Effect effect = Data::GetWeatherEffect();
  // All lists are visited, so the old effect goes off as the new one comes on. None matches none
  // of the lists that Prepare fills.
  for (int e = 0; e < int(WeatherParticles.size()); ++e)
    for (auto& system : WeatherParticles[e])
      if (system) system->gameObject()->SetActive(e == int(effect));

  if (Thunder) Thunder->ActivateThunder(Data::GetThunderChance() > 0, Data::GetThunderChance());

  general_tween_.Kill();
  foreground_tween_.Kill();
  if (GeneralLight) {
    if (blend)
      general_tween_ =
          eng::Tweens::Intensity(*GeneralLight, Data::GetSunIntensity(), TransitionTime);
    else
      GeneralLight->intensity = Data::GetSunIntensity();
  }
  if (ForegroundLight) {
    if (blend)
      foreground_tween_ =
          eng::Tweens::Intensity(*ForegroundLight, Data::GetForegroundIntensity(), TransitionTime);
    else
      ForegroundLight->intensity = Data::GetForegroundIntensity();
  }

  if (Clouds) Clouds->SetSunIntensity(Data::GetSunIntensity());
  if (Clouds)
    Clouds->SetCloudsParams(Data::GetCloudsColor(), Data::GetCloudsScale(), Data::GetCloudsShadow(),
                            blend ? TransitionTime : 0);
}

void WeatherController::Timelapse() {
  if (!DemoTimelapse) {
    // actual means that the real weather is already on screen, so after a demo the sky is restored
    // once and then left alone here.
    if (actual) return;
    Weather = ActualWeather;
    UpdateWeatherConditions(-1, -1, false);
    actual = true;
    return;
  }
  if (actual) {
    // On entering the demo the real weather is put aside, and the demo's day starts at midnight.
    ActualWeather = Weather;
    actual = false;
    timelapseHour = timelapseMinutes = 0;
  }
  randomise = false;
  // The test holds for every step within a matching hour, so randomised lets only the first of
  // them draw. With a period of 6, hour 6 draws once and hour 7 clears the flag, ready for hour
  // 12.
  if (std::fmod(timelapseHour, WeatherChangePeriod) == 0) {
    randomise = !randomised;
    randomised = true;
  } else {
    randomised = false;
  }
  UpdateWeatherConditions(timelapseHour, timelapseMinutes, randomise);
  timelapseMinutes += TimelapseSpeed;
  // The remainder carries over: 0.95 + 0.1 leaves 0.05 in the next hour. One call carries one hour
  // at most.
  if (timelapseMinutes > 1) {
    timelapseMinutes -= 1;
    timelapseHour += 1;
    if (timelapseHour > 23) timelapseHour = 0;
  }
}
