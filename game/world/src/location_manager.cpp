/*
 * Finds the player's place through a web request and then has the weather controller update. Start
 * sends the first request if there is a network, and Update sends further ones after a delay until
 * an answer is read or the attempts run out.
 */
#include "game/world/location_manager.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/web_request.h"
#include "game/world/weather_controller.h"
#include "weather_answers.h"
#include "weather_service.h"

void LocationManager::Start() {
  Attempts = 0;
  Answered = false;
  last_attempt_time = eng::Time::unscaledTime();
  if (!WeatherService::NetworkAvailable()) return;
  Attempts = 1;
  StartRoutine(LocationRoutine());
}

void LocationManager::Update() {
  // Time without a network uses up no attempts. With MaxRetries at 3 at most four requests go out
  // from Start and Update, whether Start sent the first or had no network.
  if (Answered || Attempts > MaxRetries || !WeatherService::NetworkAvailable()) return;
  if (eng::Time::unscaledTime() - last_attempt_time > attempt_delay) GetLocationData();
}

void LocationManager::GetLocationData() {
  ++Attempts;
  StartRoutine(LocationRoutine());
}

bool LocationManager::ParseLocation(const std::string& body) {
  std::optional<WeatherAnswers::Location> location = WeatherAnswers::ReadLocation(body);
  if (!location) return false;
  IpLocation = {location->lat, location->lon};
  eng::log::Info(location->city.empty() ? "weather: located"
                                        : "weather: located in " + location->city);
  return true;
}

// Attempts may overlap: each one that succeeds hands over to the weather controller. One
// whose answer lacks the place fails as a failed request does, and the next attempt follows.
eng::Routine LocationManager::LocationRoutine() {
  using WeatherAnswers::Failure;
  // The delay before the next attempt counts from the start of this one, not from its failure.
  last_attempt_time = eng::Time::unscaledTime();
  ++requests_started_;
  auto request = WeatherService::LocationRequest();
  co_await request->Send();
  if (!request->error().empty()) {
    WeatherAnswers::LogFailure(Failure::LocationRequest,
                               "weather: the location request failed: " + request->error());
    co_return;
  }
  if (!ParseLocation(request->text())) {
    WeatherAnswers::LogFailure(Failure::LocationAnswer,
                               "weather: the location answer has no lat and lon");
    co_return;
  }
  // IpLocation is already filled by ParseLocation at this point, so the weather update can use it;
  // the flag stops further attempts from Update.
  Answered = true;
  if (WeatherController::Instance()) WeatherController::Instance()->UpdateWeather();
}
