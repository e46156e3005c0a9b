// Finding the graphic under a screen point: canvases with an enabled GraphicRaycaster from
// the top one down (the reverse of drawing order), and in each the graphics from the last
// drawn back. Only raycast targets count, inside every mask above them and in groups that
// block raycasts. Internal to the UI layer.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/pointer_event_data.h"

namespace eng::ui_internal {

struct UiHit {
  RaycastResult result;
  bool interactable = true;  // false inside a group that is not interactable
};

bool RaycastTopmost(Vec2 screen, UiHit* hit);

}  // namespace eng::ui_internal
