#include "game/world/location_manager.h"

#include "engine/core/time.h"
#include "engine/net/web_request.h"
#include "game/world/weather_controller.h"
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
  if (Answered || Attempts > MaxRetries || !WeatherService::NetworkAvailable()) return;
  if (eng::Time::unscaledTime() - last_attempt_time > attempt_delay) GetLocationData();
}

void LocationManager::GetLocationData() {
  ++Attempts;
  StartRoutine(LocationRoutine());
}

void LocationManager::ParseLocation(const std::string& body) { (void)body; }

// Attempts may overlap: each one that succeeds hands over to the weather controller.
eng::Routine LocationManager::LocationRoutine() {
  last_attempt_time = eng::Time::unscaledTime();
  ++requests_started_;
  auto request = WeatherService::LocationRequest();
  co_await request->Send();
  if (!request->error().empty()) co_return;
  Answered = true;
  ParseLocation(request->text());
  if (WeatherController::Instance()) WeatherController::Instance()->UpdateWeather();
}
