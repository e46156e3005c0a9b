// The two web requests of the weather: the IP geolocation and the current weather, built from
// the framework settings. Query values are URL-escaped; the key never reaches the log.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/world/location_manager.h"

namespace eng {
class WebRequest;
}

namespace WeatherService {

// Seconds to connect and for the whole exchange, and the largest answer taken, in bytes:
// a slow, silent or huge answer ends as an error instead of being waited for.
inline constexpr float kConnectSeconds = 5;
inline constexpr float kTotalSeconds = 10;
inline constexpr size_t kMaxAnswerBytes = 64 * 1024;

// Both unsent. Each logs its address without the query.
std::shared_ptr<eng::WebRequest> LocationRequest();
std::shared_ptr<eng::WebRequest> CurrentWeatherRequest(
    const LocationManager::LocationData& location);

// False under --offline: nothing is asked then.
bool NetworkAvailable();

}  // namespace WeatherService
