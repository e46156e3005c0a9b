// The playground's sky: picks the period of the day from the device clock and the weather
// from the weather service (or chance), then places the sun or moon, switches the weather
// effects, tints the sky, sets the two lights and feeds the clouds and the thunder.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/shell/live_instance.h"
#include "game/world/location_manager.h"
#include "game/world/weather_conditions_data.h"
#include "game/world/weather_enums.h"

namespace eng {
class Camera;
class GameObject;
class Light2D;
class ParticleSystem;
class SpriteRenderer;
}  // namespace eng

class CloudsController;
class ParticlesHolder;
class ThunderController;

class WeatherController : public eng::Component {
 public:
  using TimePeriod = ::TimePeriod;
  using WeatherConditions = ::WeatherConditions;

  // Hours of the day, 0 to 24; a period holds from start up to (not including) end.
  struct TimeBounds {
    float start = 0;
    float end = 0;
  };
  // Where a sky body was last put (local position) and whether it shows.
  struct SkyObject {
    eng::Vec2 position;
    bool enabled = false;
  };

  // The scene references of the sky. Required: what shows it (the sky sprite, the sun, moon
  // and stars, the two lights, the weather effects and the thunder) and the camera whose view
  // it fills. Optional: the clouds.
  struct Wiring {
    CloudsController* clouds = nullptr;
    eng::SpriteRenderer* sky = nullptr;
    ThunderController* thunder = nullptr;
    ParticlesHolder* particles = nullptr;
    eng::GameObject* sun = nullptr;
    eng::GameObject* moon = nullptr;
    eng::ParticleSystem* stars = nullptr;
    eng::Light2D* general_light = nullptr;  // the sunlight
    eng::Light2D* foreground_light = nullptr;
    eng::Camera* camera = nullptr;
  };

  static WeatherController* Instance() { return LiveInstance<WeatherController>::Get(); }

  // The weather service's icon codes by kind; kept for the answer's reader, unused today.
  std::vector<std::string> CloudCodes{"02d", "02n", "03d", "03n", "04d", "04n"};
  std::vector<std::string> RainCodes{"10d", "10n", "09d", "09n"};
  std::vector<std::string> SnowCodes{"13d", "13n"};
  std::vector<std::string> ThunderCodes{"11d", "11n"};
  std::vector<std::string> FogCodes{"50d", "50n"};

  TimeBounds EarlyInTheMorning{4.5f, 5};
  TimeBounds Morning{5, 7};
  TimeBounds Day{7, 18};
  TimeBounds Evening{18, 20};
  TimeBounds Twilight{20, 21.5f};
  TimeBounds Night{21.5f, 4.5f};

  // Chances of the random weather, 0 to 1.
  float bad_weather_chance = 0.4f;
  float thunder_chance = 0.6f;
  float light_rain_chance = 0.4f;

  // Scene references (Bind sets them); the clouds may be absent.
  eng::Handle<CloudsController> Clouds;
  eng::Handle<eng::SpriteRenderer> Sky;
  eng::Handle<ThunderController> Thunder;
  eng::Handle<ParticlesHolder> Particles;
  eng::Handle<eng::GameObject> SunObject;
  eng::Handle<eng::GameObject> MoonObject;
  eng::Handle<eng::ParticleSystem> Stars;
  eng::Handle<eng::Light2D> GeneralLight;  // the sunlight, also dimmed by clouds and thunder
  eng::Handle<eng::Light2D> ForegroundLight;
  eng::Handle<eng::Camera> Cam;

  float screen_half_width = 0;  // world units, from the camera
  float max_height = 0;         // world units: the sky bodies' height at the top of their arcs
  float x_padding = 0;

  LocationManager::LocationData location_data;
  WeatherConditions ActualWeather = WeatherConditions::Clear;  // what the service (or chance) gave
  WeatherConditions Weather = WeatherConditions::Clear;        // what is shown
  bool actual = false;
  bool randomised = false;
  bool randomise = false;

  // Demonstration: a fast clock and a random weather every few hours.
  bool DemoTimelapse = false;
  float TimelapseSpeed = 0;       // fraction of an hour added every frame
  float WeatherChangePeriod = 0;  // hours between new weathers
  float TransitionTime = 0;       // seconds over which the sky blends to new values
  float timelapseHour = 0;
  float timelapseMinutes = 0;  // fraction of the hour

  SkyObject Sun;
  SkyObject Moon;

  // Takes the scene references; one warning names the required ones left empty.
  void Bind(const Wiring& wiring);
  // Round start: the sky for the clock's time and the current weather.
  void Init();
  // Each frame of play.
  void Process();
  // After a location answer: asks the weather service, or draws a random weather.
  void UpdateWeather();
  // Recomputes the whole sky; a negative hour or minutes comes from the device clock, a
  // non-negative minutes is already the fraction of the hour.
  void UpdateWeatherConditions(float hour, float minutes, bool random_weather);
  TimePeriod GetTimePeriod(float hour, float minutes) const;
  WeatherConditions GetWeatherConditions(bool random);
  WeatherConditions GetRandomWeather() const;
  float GetThunderChance() const;
  bool GetCrickets() const;
  // Deactivates every weather effect.
  void Release();
  // (x, the arc's height at x).
  eng::Vec2 SkyObjectPosition(float x) const;
  // The weather of a weather answer, from its weather[0].id; nothing when it has no known id.
  std::optional<WeatherConditions> ParseWeather(const std::string& body) const;

  // The systems of each effect, indexed by WeatherConditionsData::WeatherEffectsNames
  // (None has none).
  std::array<std::vector<eng::Handle<eng::ParticleSystem>>, 4> WeatherParticles;

  // What the state dump and tests read.
  TimePeriod period() const { return period_; }
  int weatherRequests() const { return weather_requests_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Reads the camera and the particle holder once the scene has set them.
  void Prepare();
  void SetSkyObjectsPos(float hour, float minutes);
  void SetWeatherEffects();
  void Timelapse();
  eng::Routine WeatherRoutine();

  bool prepared_ = false;
  TimePeriod period_ = TimePeriod::Night;
  int weather_requests_ = 0;
  eng::Tween sky_tween_, general_tween_, foreground_tween_;
  LiveInstance<WeatherController> live_{this};
};
