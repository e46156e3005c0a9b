/*
 * Routes touches to InputBase targets by two paths. Process first hands the touch to targets in
 * the focus list, then casts at the touch point for targets without focus; Touch compares the
 * target's own focus flag to keep the paths apart. Targets enter and leave the list from their
 * handlers. Positions are kept in world units, with a fresh delta for each unlocked Process.
 */
#include "game/shell/input_manager.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "game/shell/input_base.h"

namespace {

// Reaches past any reasonable stack of touch targets.
constexpr float kTouchQueryLength = 20;

// Without a main camera the pixels stand for world units, so nothing breaks in a bare scene.
eng::Vec2 ToWorld(eng::Vec2 screen) {
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return screen;
  return camera->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0)).xy();
}

}  // namespace

InputManager::InputManager() { focused.reserve(8); }

void InputManager::Init() {
  focused.clear();
  touchPosition = prevTouchPosition = deltaPosition = {};
  lockTouchListener = false;
}

void InputManager::Release() {
  focused.clear();
  lockTouchListener = false;
}

void InputManager::SetFocus(InputBase* target) { focused.push_back(target); }

// Removes one entry per call, the earliest first, and returns false once none is left, which ends
// the loop in InputBase::OnDestroy.
bool InputManager::RemoveFocus(InputBase* target) {
  auto it = std::find(focused.begin(), focused.end(), target);
  if (it == focused.end()) return false;
  focused.erase(it);
  return true;
}

bool InputManager::Touch(InputBase* input, eng::TouchPhase phase, eng::Vec2 point, bool focus) {
  if (!input || input->focus != focus) return false;
  switch (phase) {
    case eng::TouchPhase::Began:
      return input->OnTouchDown(point);
    case eng::TouchPhase::Moved:
    case eng::TouchPhase::Stationary:
      return input->OnTouchMove(point);
    case eng::TouchPhase::Ended:
      return input->OnTouchUp(point);
    case eng::TouchPhase::Canceled:
      return input->OnTouchExit(point);
  }
  return false;
}

void InputManager::Process() {
  prevTouchPosition = touchPosition;
  if (lockTouchListener) return;
  // A target that drops its focus here can be reached again by the cast below in the same phase,
  // so its handlers must allow for that.
  DispatchToFocused();
  int count = eng::Input::touchCount();
  if (count == 1)
    DispatchTouch(0);
  else if (count > 1)
    DispatchTouch(1);
  deltaPosition = touchPosition - prevTouchPosition;
}

void InputManager::DispatchToFocused() {
  int count = eng::Input::touchCount();
  if (count == 0) return;  // no touch counts as Began, which focus never delivers
  const eng::Touch& touch = eng::Input::GetTouch(count - 1);
  if (touch.phase == eng::TouchPhase::Began) return;
  eng::Vec2 point = ToWorld(touch.position);
  // From the last down, so a handler may take itself out of the list during the walk.
  for (int i = static_cast<int>(focused.size()) - 1; i >= 0; --i) {
    // A handler may have removed several entries, so the index is checked against the current
    // size.
    if (i >= static_cast<int>(focused.size())) continue;
    Touch(focused[i], touch.phase, point, true);
  }
}

void InputManager::DispatchTouch(int index) {
  const eng::Touch touch = eng::Input::GetTouch(index);
  CheckTouch(touch.phase, touch.position);
  touchPosition = ToWorld(touch.position);
  // A new touch has no earlier position: making both equal starts the delta at zero instead of
  // jumping from the last touch.
  if (touch.phase == eng::TouchPhase::Began) prevTouchPosition = touchPosition;
}

void InputManager::CheckTouch(eng::TouchPhase phase, eng::Vec2 screen_position) {
  eng::Vec2 point = ToWorld(screen_position);
  eng::Physics2D::RaycastAll(point, {}, kTouchQueryLength, hits_, touchInputMask);
  // The first target whose handler returns true ends the search; one that returns false lets the
  // touch fall through to the next hit.
  for (const eng::RaycastHit2D& hit : hits_) {
    if (!hit.collider) continue;
    InputBase* target = hit.collider->gameObject()->GetComponent<InputBase>();
    if (target && Touch(target, phase, hit.point, false)) return;
  }
}
