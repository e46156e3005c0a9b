// The playground's camera: it stands still; it starts the parallax background with the round
// and steps it every physics step, which gives the illusion of running to the next target.
// The zoom and follow measurements are kept for tuning; nothing enables them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/shell/live_instance.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

class ParallaxBackground;

class CameraController final : public eng::Component {
 public:
  // The scene references of the camera. Required: the scenery it drives.
  struct Wiring {
    ParallaxBackground* parallax = nullptr;
  };

  static CameraController* Instance() { return LiveInstance<CameraController>::Get(); }

  float MoveSpeed = 0, ZoomSpeed = 0, FollowSpeed = 0, CamMaxSize = 0, CamMinSize = 0;
  float LeftCamEdge = 0, RightCamEdge = 0;  // hundredths of a world unit
  float CamSize = 0, SizeX = 0, Diff = 0, Margin = 0, MarginY = 0, PreviousDiff = 0;
  float MaxMargin = 0, MaxMarginY = 0;
  eng::Handle<eng::Camera> Cam;
  eng::Vec3 CamPos;  // hundredths of a world unit
  eng::Handle<eng::GameObject> FollowTarget;
  bool ZoomIn = false, ZoomOut = false, EnableZoom = false, CameraFollow = false,
       Initialized = false;
  eng::Handle<ParallaxBackground> Parallax;

  // Takes the scene references; one warning names the required ones left empty.
  void Bind(const Wiring& wiring);
  void Init();
  void Release();
  void SetFollowTarget(eng::GameObject* obj);
  eng::Vec3 GetPosition();
  void GetCamBackToPlayer();
  // One scroll step of the shot cycle: the planes follow the new scroll position.
  void MoveParallax();

 protected:
  void FixedUpdate() override;

 private:
  LiveInstance<CameraController> live_{this};
};
