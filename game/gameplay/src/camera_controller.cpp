/*
 * Sets up the camera's values and passes movement on to the parallax background. The background is
 * processed on every physics step, and its planes are moved when PlayerController's scroll calls
 * MoveParallax.
 */
#include "game/gameplay/camera_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/shell/get_screen.h"
#include "game/shell/wiring_check.h"
#include "game/world/parallax_background.h"

void CameraController::Bind(const Wiring& w) {
  Parallax = w.parallax;
  WiringCheck("CameraController").Require(w.parallax, "parallax").Report();
}

void CameraController::Init() {
  Cam = GetComponent<eng::Camera>();
  Margin = MaxMargin;
  CamSize = Cam ? Cam->orthographicSize : 0;
  CameraFollow = false;
  SizeX = 3600;
  Diff = 0;
  // Half the view's width in hundredths of a unit: size 5 and aspect 1.5 give -750.
  LeftCamEdge = Cam ? -100 * Cam->orthographicSize * Cam->aspect() : 0;
  eng::Tweens::Kill(this);
  // The flags turn on 0.2 seconds later. Init and Release both kill a pending call, so a released
  // camera is not marked initialized afterwards.
  eng::Tweens::DelayedCall(0.2f, [this] {
    Initialized = true;
    EnableZoom = true;
  }).SetTarget(this);
  if (Parallax) Parallax->Init();
}

void CameraController::Release() {
  eng::Tweens::Kill(this);
  Initialized = false;
}

void CameraController::FixedUpdate() {
  if (Parallax) Parallax->Process();
}

void CameraController::MoveParallax() {
  if (Parallax) Parallax->MovePlanes();
}

void CameraController::SetFollowTarget(eng::GameObject* obj) { FollowTarget = obj; }

eng::Vec3 CameraController::GetPosition() {
  const float size = Cam ? Cam->orthographicSize : 0;
  const float aspect = Cam ? Cam->aspect() : 0;
  // Left edge plus half the width gives the centre: with left -7.5, size 5 and aspect 1.5, x is
  // -750 + 750 = 0.
  CamPos = {100 * GetScreen::left() + 100 * size * aspect, 100 * GetScreen::bottom() + 100 * size,
            0};
  return CamPos;
}

void CameraController::GetCamBackToPlayer() {
  eng::log::Info("GetCamBackToPlayer");
  EnableZoom = false;
}
