/*
 * Drives two lists of background planes from one scroll value. Init sets up the planes with the
 * screen's half width, places this object at the camera and makes a first move; after that each
 * MovePlans hands the planes the scroll since the last call, a reference point by the camera and a
 * shared factor.
 */
#include "game/world/paralax_background.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/shell/shooting_base.h"

void ParalaxBackground::Init() {
  const eng::Camera* cam = Cam.get();
  if (!cam) eng::log::Warning("ParalaxBackground: no camera; the planes cover no screen width");
  const float half_width = cam ? 2 * cam->orthographicSize * cam->aspect() * 0.5f : 0;
  const eng::Vec3 c = CameraPosition();
  const eng::Vec3 reference{c.x + offset.x, c.y + offset.y, 0};
  for (auto& plan : Paralaxers)
    if (plan) plan->Init(reference, half_width);
  for (auto& plan : StaticPlans)
    if (plan) plan->Init(reference, half_width);
  ResetPlans();
  gen_dist = max_y - min_y;
  MovePlans();
}

void ParalaxBackground::ResetPlans() {
  const eng::Vec3 c = CameraPosition();
  LastCamPos = c.x;
  const float z = transform().position().z;
  transform().SetPosition({c.x + offset.x, c.y + offset.y, z + offset.z});
}

void ParalaxBackground::MovePlans() {
  const float scroll = ShootingBase::Current ? ShootingBase::Current->CamPosX : 0;
  // The difference must be taken before LastCamPos is overwritten: a scroll going from 12 to 12.5
  // gives a shift of 0.5.
  Shift.x = scroll - LastCamPos;
  LastCamPos = scroll;
  const eng::Vec3 c = CameraPosition();
  const eng::Vec3 reference{c.x + offset.x, c.y + offset.y, c.z};
  const float m = ReferenceFactor();
  for (auto& plan : Paralaxers)
    if (plan) plan->MoveBackground(Shift, reference, m);
  for (auto& plan : StaticPlans)
    if (plan) plan->MoveBackground(Shift, reference, m);
}

void ParalaxBackground::Release() {
  for (auto& plan : Paralaxers)
    if (plan) plan->Release();
  for (auto& plan : StaticPlans)
    if (plan) plan->Release();
}

eng::Vec3 ParalaxBackground::CameraPosition() const {
  // The action camera wins over the plain one; with neither, the origin stands in.
  if (ActionCamT) return ActionCamT->transform().position();
  if (Cam) return Cam->transform().position();
  return {};
}

float ParalaxBackground::ReferenceFactor() const {
  // The last moving plane sets the factor that the others' height play is measured against. The 0
  // returned without one is a value the planes check for before dividing.
  if (Paralaxers.empty() || !Paralaxers.back()) return 0;
  return Paralaxers.back()->secondPlanParalax;
}
