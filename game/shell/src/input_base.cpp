/*
 * Gives touch targets handlers that decline every touch, and on destruction removes all of the
 * target's entries from the focus list, however often it was added.
 */
#include "game/shell/input_base.h"

#include "game/shell/input_manager.h"

bool InputBase::OnTouchDown(eng::Vec2) { return false; }
bool InputBase::OnTouchUp(eng::Vec2) { return false; }
bool InputBase::OnTouchMove(eng::Vec2) { return false; }
bool InputBase::OnTouchExit(eng::Vec2) { return false; }

void InputBase::OnDestroy() {
  if (InputManager::Instance())
    while (InputManager::Instance()->RemoveFocus(this)) {
    }
}
