// A fixed set of clouds drifting right to left above the playing camera: each cloud that
// leaves the screen re-enters on the right with a fresh height, speed, tint and size; the
// set follows the camera's height and, when the weather allows, dims the sunlight now and
// then as a cloud passes before the sun.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace eng {
class Camera;
class GameObject;
class Light2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace eng

class CloudsController : public eng::Component {
 public:
  // The scene references of the clouds. Required: the playing camera, whose view they cross,
  // and the cloud templates. Optional: the camera's object to follow (the camera's own by
  // default), the parent to make the clouds under (this object by default) and the sunlight
  // their shadows dim (no shadows without it).
  struct Wiring {
    eng::Camera* camera = nullptr;
    eng::GameObject* action_camera = nullptr;
    eng::GameObject* parent = nullptr;
    eng::Light2D* general_light = nullptr;
    std::vector<std::string> templates;
  };

  int CloudsCount = 8;
  float parallax_y_shift = 0;
  float parallax_value = 0.2f;
  float margin = 5;                   // world units beyond the screen edge
  float offset = 10;                  // extra random distance to the right where clouds re-enter
  eng::Vec2 position_range{2, 7};     // lowest and highest height above the camera
  eng::Vec2 velocity_range{0.3f, 1};  // slowest and fastest leftward speed, units/s
  eng::Vec2 alpha_range{0.7f, 0.9f};
  bool Shadow = false;
  bool InTween = false;  // a shadow sequence is running
  float LeftBound = 0;
  float ScreenHalfWidth = 0;
  float SunIntensity = 0;  // the sunlight the shadows dip from
  float SavedSunIntensity = 0;
  eng::Vec2 CloudsScale;
  eng::Color CloudsColor{0, 0, 0, 0};

  eng::Handle<eng::Camera> Cam;
  eng::Handle<eng::GameObject> ActionCamera;  // the playing camera's object
  eng::Handle<eng::GameObject> CloudParent;   // where the clouds are created
  eng::Handle<eng::Light2D> GeneralLight;
  // Template names; each template carries a sprite renderer and a 2D rigid body.
  std::vector<std::string> CloudTemplates;

  std::vector<eng::Handle<eng::Rigidbody2D>> CloudBodies;
  std::vector<eng::Handle<eng::GameObject>> CloudObjects;
  std::vector<eng::Handle<eng::SpriteRenderer>> CloudRenderers;
  eng::Sequence SunSequence;

  // Takes the scene references; one warning names the required ones left empty.
  void Bind(const Wiring& wiring);
  // Round start, before the weather controller applies the new weather.
  void Init();
  // Each frame of play.
  void Process();
  // Applies a new weather's tint, size range and shadow flag over `transitionTime` seconds
  // (0: at once); an unchanged colour leaves everything as it is.
  void SetCloudsParams(eng::Color col, eng::Vec2 scale, bool shadow, float transitionTime);
  void ColorClouds(int index, float transitionTime);
  // The sunlight of the sky just set, from which the passing shadows dip.
  void SetSunIntensity(float intensity);
  // Parallax: moves the set by the scroll `shift` and follows the camera's height.
  void MoveBackground(eng::Vec2 shift, eng::Vec2 CamPos, float max_parallax);

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  // Creates the clouds once the scene has set the templates.
  void CreateClouds();
  void RepositionCloud(int index);
  void SetCloudSpeed(int index);
  void ScaleClouds(int index, float transitionTime);
  void CloudsShadow();
  eng::Vec3 CameraPosition() const;

  bool created_ = false;
};
