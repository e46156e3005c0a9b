// Dispatches the frame's touches to touch targets: first to the targets holding focus, then to
// the topmost target under the finger found by a point query against the 2D colliders.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/physics/physics2d.h"
#include "game/shell/live_instance.h"

class InputBase;

class InputManager : public eng::Component {
 public:
  InputManager();

  static InputManager* Instance() { return LiveInstance<InputManager>::Get(); }

  eng::LayerMask touchInputMask = eng::kAllLayers;  // collider layers that can receive touches

  void Init();
  void Release();
  void LockListener(bool lock) { lockTouchListener = lock; }
  bool IsListenerLocked() const { return lockTouchListener; }
  eng::Vec2 GetTouchPosition() const { return touchPosition; }
  eng::Vec2 GetDeltaPosition() const { return deltaPosition; }

  bool HasFocusedObjects() const { return !focused.empty(); }
  void SetFocus(InputBase* target);
  // Removes the first occurrence; false when the target was not in the list.
  bool RemoveFocus(InputBase* target);
  void ClearFocus() { focused.clear(); }

  // The frame's dispatch.
  void Process();

 private:
  static bool Touch(InputBase* input, eng::TouchPhase phase, eng::Vec2 point, bool focus);
  void DispatchToFocused();
  void DispatchTouch(int index);
  void CheckTouch(eng::TouchPhase phase, eng::Vec2 screen_position);

  // In the order the targets claimed focus; a target claiming twice appears twice.
  std::vector<InputBase*> focused;
  eng::Vec2 touchPosition, prevTouchPosition, deltaPosition;
  bool lockTouchListener = false;
  std::vector<eng::RaycastHit2D> hits_;  // kept between frames so the query does not allocate
  LiveInstance<InputManager> live_{this};
};
