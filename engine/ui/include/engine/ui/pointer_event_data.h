// What the event system tells handlers about a touch: where it is and was pressed, what it
// pressed, drags and is over. Positions are screen pixels, origin bottom left.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

class Canvas;

struct BaseEventData {
  bool used = false;
  void Use() { used = true; }
};

// The topmost graphic under a screen point.
struct RaycastResult {
  Handle<GameObject> gameObject;
  Handle<Canvas> canvas;
  Vec3 worldPosition;  // in the canvas's world space
  Vec2 screenPosition;
  bool isValid() const { return bool(gameObject); }
};

struct PointerEventData : BaseEventData {
  int pointerId = 0;  // the touch's finger
  Vec2 position, delta, pressPosition;
  RaycastResult pointerCurrentRaycast, pointerPressRaycast;
  Handle<GameObject> pointerEnter;     // the object the touch is over
  Handle<GameObject> pointerPress;     // the object that took the press
  Handle<GameObject> rawPointerPress;  // the object hit by the press, handler or not
  Handle<GameObject> lastPress;
  Handle<GameObject> pointerDrag;  // the object that takes the drag
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;  // unscaled seconds of the last press

  bool IsPointerMoving() const { return delta.SqrLength() > 0; }
};

}  // namespace eng
