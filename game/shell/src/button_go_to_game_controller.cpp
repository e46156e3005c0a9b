/*
 * Drives a button that opens a store page built from its bundle id. A touch down takes focus and
 * shows the pressed sprite, moves switch the sprite as the finger leaves or re-enters the button,
 * and a release inside it plays the click and opens the page. Awake has to find the image or
 * renderer first, since no sprite can be shown without one.
 */
#include "game/shell/button_go_to_game_controller.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/shell/button_controller.h"
#include "game/shell/input_manager.h"

void ButtonGoToGameController::Awake() {
  button_renderer = GetComponent<eng::SpriteRenderer>();
  button_image = GetComponent<eng::Image>();
  new_ui = static_cast<bool>(button_image);
}

void ButtonGoToGameController::Init() {
  focus = false;
  ShowSprite(false);
}

void ButtonGoToGameController::ShowSprite(bool down) {
  // Sprites come in pairs, up then down, with the disabled pair second: a disabled radio button
  // held down gives 2 + 1 = 3. A list too short or an empty slot leaves the current picture.
  int index = (radio && !is_enabled ? 2 : 0) + (down ? 1 : 0);
  if (index >= static_cast<int>(sprites.size()) || !sprites[index]) return;
  if (new_ui && button_image) {
    button_image->sprite = sprites[index];
    if (native_size) button_image->SetNativeSize();
  } else if (button_renderer) {
    button_renderer->sprite = sprites[index];
  }
}

bool ButtonGoToGameController::OnTouchDown(eng::Vec2) {
  focus = true;
  if (InputManager::Instance()) InputManager::Instance()->SetFocus(this);
  ShowSprite(true);
  return true;
}

bool ButtonGoToGameController::OnTouchMove(eng::Vec2 point) {
  if (focus) ShowSprite(ButtonController::ContainsPoint(*this, point));
  return true;
}

bool ButtonGoToGameController::OnTouchUp(eng::Vec2 point) {
  if (!focus) return true;
  focus = false;
  if (InputManager::Instance()) InputManager::Instance()->RemoveFocus(this);
  ShowSprite(false);
  if (ButtonController::ContainsPoint(*this, point)) OnButtonPress();
  return true;
}

bool ButtonGoToGameController::OnTouchExit(eng::Vec2) {
  focus = false;
  ShowSprite(false);
  return true;
}

void ButtonGoToGameController::OnButtonPress() {
  ButtonController::PlayClick(*this, click_sound);
  eng::Application::OpenURL("market://details?id=" + BundleID);
}
