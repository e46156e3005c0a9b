// The playground's scenery: drives every plane from the shot cycle's virtual scroll position
// (ShootingBase::Current()->CamPosX), each plane shifted by its own factor and held at a height
// between the camera and its largest shift. The camera component starts it with the round and
// steps it every physics step; the shot cycle also moves it on each step of its scroll.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/world/parallax_plane_base.h"

namespace eng {
class Camera;
}

class ParallaxBackground final : public eng::Component {
 public:
  // The scene references of the scenery. Required: the camera whose view the planes cover
  // and the moving planes. Optional: the playing camera's object (the camera's own by
  // default) and planes that stand still.
  struct Wiring {
    eng::Camera* camera = nullptr;
    eng::GameObject* action_camera = nullptr;
    std::vector<ParallaxPlaneBase*> moving_planes;
    std::vector<ParallaxPlaneBase*> static_planes;
  };

  // The scroll position at the previous advance.
  float LastCamPos = 0;
  float max_y = 0, min_y = 0, height_range = 0;
  // The scroll's progress since the previous advance; only x is computed.
  eng::Vec2 Shift;
  // The camera whose view width the planes cover, and the playing camera's object.
  eng::Handle<eng::Camera> Cam;
  eng::Handle<eng::GameObject> ActionCamera;
  // The planes' reference point from the camera (world units).
  eng::Vec3 offset;
  std::vector<eng::Handle<ParallaxPlaneBase>> StaticPlanes;
  // Moving planes; the last one's factor is the reference that keeps a plane at its base height.
  std::vector<eng::Handle<ParallaxPlaneBase>> MovingPlanes;

  // Takes the scene references; one warning names the required ones left empty.
  void Bind(const Wiring& wiring);
  // Lays every plane out at the camera: called by the camera component with the round.
  void Init();
  // One physics step: the same as MovePlanes.
  void Process() { MovePlanes(); }
  // Moves the planes by the change of the scroll position since the previous advance.
  void MovePlanes();
  // Takes the camera's position as the new starting point.
  void ResetPlanes();
  void Release();

 private:
  eng::Vec3 CameraPosition() const;
  float ReferenceFactor() const;
};
