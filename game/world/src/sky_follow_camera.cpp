/*
 * Puts the sky at the camera's x and y plus an offset and keeps its own z.
 */
#include "game/world/sky_follow_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

void SkyFollowCamera::Follow() {
  if (!Cam) return;
  eng::Vec3 cam = Cam->transform().position();
  float z = transform().position().z;
  transform().SetPosition({cam.x + offset.x, cam.y + offset.y, z});
}
