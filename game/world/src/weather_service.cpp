/*
 * Builds the location and weather requests from the framework settings and hands them back unsent.
 * Both go through Make, which puts the same limits on time and size on each, so a caller only has
 * to send the request and read its error or text.
 */
#include "weather_service.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/net/query_value.h"
#include "engine/net/web_request.h"
#include "framework/core/tesk_settings.h"

namespace WeatherService {
namespace {

// Drops trailing slashes, so that a path starting with "/" can be appended without doubling it.
std::string Base(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::shared_ptr<eng::WebRequest> Make(const std::string& address, const std::string& query) {
  // Only the address is logged, because the query can carry the API key.
  eng::log::Info("weather: asking " + address);
  auto request = eng::WebRequest::Get(query.empty() ? address : address + "?" + query);
  request->SetTimeouts(kConnectSeconds, kTotalSeconds).SetMaxBodyBytes(kMaxAnswerBytes);
  return request;
}

}  // namespace

std::shared_ptr<eng::WebRequest> LocationRequest() {
  return Make(Base(Tesk::TeskSettings::settings().weather_location_url) + "/json", "");
}

std::shared_ptr<eng::WebRequest> CurrentWeatherRequest(
    const LocationManager::LocationData& location) {
  const auto& settings = Tesk::TeskSettings::settings();
  std::string query = "lat=" + eng::EscapeQueryValue(location.lat) +
                      "&lon=" + eng::EscapeQueryValue(location.lon) +
                      "&APPID=" + eng::EscapeQueryValue(settings.weather_api_key);
  return Make(Base(settings.weather_service_url) + "/data/2.5/weather", query);
}

bool NetworkAvailable() {
  // Only --offline is trusted here: a device without a network simply gets no answer.
  return !eng::Application::offline();
}

}  // namespace WeatherService
