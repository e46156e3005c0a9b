#include "game/world/location_manager.h"

#include "engine/core/time.h"
#include "engine/net/web_request.h"
#include "game/world/weather_controller.h"
#include "weather_service.h"

LocationManager::LocationManager() { Instance = this; }

LocationManager::~LocationManager() {
  if (Instance == this) Instance = nullptr;
}

void LocationManager::Start() {
  CurrentEffort = 0;
  Actual_data = false;
  last_effort_time = eng::Time::unscaledTime();
  if (!WeatherService::NetworkAvailable()) return;
  CurrentEffort = 1;
  StartRoutine(LocationRoutine());
}

void LocationManager::Update() {
  if (Actual_data || CurrentEffort > MaxEffots || !WeatherService::NetworkAvailable()) return;
  if (eng::Time::unscaledTime() - last_effort_time > effort_delay) GetLocationData();
}

void LocationManager::GetLocationData() {
  ++CurrentEffort;
  StartRoutine(LocationRoutine());
}

void LocationManager::RecoverLocation(const std::string& body) { (void)body; }

// Attempts may overlap: each one that succeeds hands over to the weather controller.
eng::Routine LocationManager::LocationRoutine() {
  last_effort_time = eng::Time::unscaledTime();
  ++requests_started_;
  auto request = WeatherService::LocationRequest();
  co_await request->Send();
  if (!request->error().empty()) co_return;
  Actual_data = true;
  RecoverLocation(request->text());
  if (WeatherController::Instance) WeatherController::Instance->UpdateWeather();
}
