/*
 * Closes the rate-me panel on a completed tap: touch-down takes the input focus, and touch-up
 * hides the panel only if no exit has cancelled the press and the finger lifts inside the button.
 */
#include "playground_rate_me_button.h"

#include "game/gameplay/playground_controller.h"
#include "game/shell/button_controller.h"
#include "game/shell/input_manager.h"

namespace app {

bool RateMeCloseButton::OnTouchDown(eng::Vec2) {
  focus = true;
  if (InputManager::Instance()) InputManager::Instance()->SetFocus(this);
  return true;
}

bool RateMeCloseButton::OnTouchUp(eng::Vec2 point) {
  if (!focus) return true;
  focus = false;
  if (InputManager::Instance()) InputManager::Instance()->RemoveFocus(this);
  if (ButtonController::ContainsPoint(*this, point) && PlaygroundController::Instance())
    PlaygroundController::Instance()->HideRateMe();
  return true;
}

bool RateMeCloseButton::OnTouchExit(eng::Vec2) {
  focus = false;
  return true;
}

}  // namespace app
