// The playground's sky: background, sun and glow, moon, stars, clouds, lightning with its
// flash, the two scene lights and the weather effects, with the weather controller, the
// location manager and the sky components wired to them.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

class WeatherController;

namespace app {

struct SkyLayoutSettings {
  // The playing camera (orthographic); the sky follows it, the clouds drift past it.
  eng::Camera* camera = nullptr;
  // Where the sky bodies rise and set, in world units relative to the camera's centre.
  float horizon_y = -1.5f;
  // Sorting layers: the sky and its bodies (unlit), the clouds (under the sunlight), and the
  // weather effects (drawn over the field).
  std::string sky_layer = "Sky";
  std::string clouds_layer = "Background";
  std::string effects_layer = "Foreground";
  // What each light tints: the sunlight (clouds and thunder dim and flash it) and the
  // foreground light.
  std::vector<std::string> general_light_layers{"Background", "Default"};
  std::vector<std::string> foreground_light_layers{"Foreground"};
  // The demonstration: a fast clock and a new weather every few hours.
  bool demo_timelapse = false;
  // Adds the location manager here; the game scene normally keeps it on an object active
  // from the scene's start, so the services are asked once, when the scene opens.
  bool add_location_manager = false;
};

// Builds the sky under `parent` and returns its controller (also WeatherController::Instance()).
WeatherController* BuildSkyLayout(eng::GameObject& parent, const SkyLayoutSettings& settings);

}  // namespace app
