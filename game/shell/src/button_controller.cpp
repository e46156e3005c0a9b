/*
 * Turns the touch phases the input manager sends into sprite changes, a click sound and one action
 * chosen by the button's type. A touch-down claims focus, moves swap the sprite as the finger
 * enters or leaves the collider, and a release inside it performs the action. Actions reach the
 * game manager, menu, playground and audio through their live instances or static calls, and those
 * that need a missing instance do nothing. Kick buttons also pass each phase on to the shooting
 * logic.
 */
#include "game/shell/button_controller.h"

#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "framework/audio/audio_controller_base.h"
#include "game/shell/game_manager.h"
#include "game/shell/input_manager.h"
#include "game/shell/menu_controller.h"
#include "game/shell/playground_base.h"
#include "game/shell/shooting_base.h"

using Tesk::Audio::AudioControllerBase;

namespace {

const eng::Color kDisabledTint{0.5f, 0.5f, 0.5f, 1.f};

struct State {
  void (*rate_later)() = nullptr;
  std::vector<eng::Collider2D*> hits;  // reused, so a held finger does not allocate
};
// Held in the process state, so a fresh engine starts with no rate-later action and an empty
// buffer.
State& S() { return eng::ProcessState::Get<State>(); }

bool InPlayground() {
  return GameManager::Instance() && GameManager::Instance()->currentLayout == Scenes::Playground;
}

void Transition(Scenes to) {
  if (GameManager::Instance()) GameManager::Instance()->LayoutTransition(to);
}

}  // namespace

void ButtonController::Awake() {
  button_renderer = GetComponent<eng::SpriteRenderer>();
  // Unscaled time keeps the button animating while the game's time scale is zero.
  if (eng::Animator* animator = GetComponent<eng::Animator>())
    animator->updateMode = eng::AnimatorUpdateMode::UnscaledTime;
}

void ButtonController::OnEnable() { Init(); }

void ButtonController::Init() {
  // Sound and music share one switch, so both kinds of radio button take their state from it,
  // whatever is_enabled held before.
  if (radio && (type == Button::Sounds || type == Button::Music))
    is_enabled = AudioControllerBase::IsEnabledSounds();
  // A touch begun before the button was enabled again now ends without a press, since OnTouchUp
  // returns early without focus.
  focus = false;
  ButtonUp();
}

// The down sprite sits one after the up sprite: a radio button that is off gives 2 here, so
// ButtonDown shows sprite 3; any other gives 0 and 1.
int ButtonController::UpIndex() const { return radio && !is_enabled ? 2 : 0; }

void ButtonController::ShowSprite(int index) {
  // A missing sprite leaves the current picture in place, so a button with a single sprite simply
  // shows no pressed look.
  if (index < 0 || index >= static_cast<int>(sprites.size()) || !sprites[index]) return;
  const eng::Sprite* sprite = sprites[index];
  if (new_ui && button_image) {
    button_image->sprite = sprite;
    if (native_size) button_image->SetNativeSize();
  } else if (button_renderer) {
    button_renderer->sprite = sprite;
  }
}

void ButtonController::ButtonUp() { ShowSprite(UpIndex()); }
void ButtonController::ButtonDown() { ShowSprite(UpIndex() + 1); }

void ButtonController::SetButtonState(bool enable) {
  is_enabled = enable;
  ButtonUp();
}

void ButtonController::EnableButton(bool enable) {
  is_active = enable;
  eng::Color tint = enable ? eng::Color::White() : kDisabledTint;
  if (new_ui && button_image)
    button_image->color = tint;
  else if (button_renderer)
    button_renderer->color = tint;
}

void ButtonController::SetRateLaterAction(void (*action)()) { S().rate_later = action; }

bool ButtonController::ContainsPoint(const eng::Component& button, eng::Vec2 point) {
  std::vector<eng::Collider2D*>& hits = S().hits;
  eng::Physics2D::OverlapPointAll(point, hits, eng::kAllLayers);
  // Compares owners rather than taking the topmost hit, so another object overlapping the button
  // does not hide it.
  for (eng::Collider2D* collider : hits)
    if (collider->gameObject() == button.gameObject()) return true;
  return false;
}

void ButtonController::PlayClick(const eng::Component& button, const eng::AudioClipPtr& clip) {
  if (clip)
    AudioControllerBase::Play({clip}).Group(0).Volume(1).Loop(false).Start();
  else
    eng::log::Info("WARNING: Click sound is not attached to button '" +
                   button.gameObject()->name() + "'");
}

bool ButtonController::OnTouchDown(eng::Vec2 point) {
  focus = true;
  if (InputManager::Instance()) InputManager::Instance()->SetFocus(this);
  ButtonDown();
  if (type == Button::Kick && ShootingBase::Current())
    ShootingBase::Current()->KickTouchDown(point);
  return true;
}

bool ButtonController::OnTouchMove(eng::Vec2 point) {
  if (focus) {
    if (ContainsPoint(*this, point))
      ButtonDown();
    else
      ButtonUp();
  }
  // Outside the focus test on purpose of the aim: the shooting logic gets moves wherever the
  // finger is.
  if (type == Button::Kick && ShootingBase::Current())
    ShootingBase::Current()->KickTouchMove(point);
  return true;
}

bool ButtonController::OnTouchUp(eng::Vec2 point) {
  if (!focus) return true;
  focus = false;
  if (InputManager::Instance()) InputManager::Instance()->RemoveFocus(this);
  // Drawn before the press, so a sound button's action can then redraw it in its new state.
  ButtonUp();
  if (ContainsPoint(*this, point)) OnButtonPress();
  if (type == Button::Kick && ShootingBase::Current()) ShootingBase::Current()->KickTouchUp(point);
  return true;
}

bool ButtonController::OnTouchExit(eng::Vec2) {
  // A cancelled touch leaves nothing behind: no focus entry, no aim still shown.
  bool had_focus = focus;
  focus = false;
  if (InputManager::Instance()) InputManager::Instance()->RemoveFocus(this);
  ButtonUp();
  // Uses the saved flag because focus is already cleared; a button that held no focus has no aim
  // to cancel.
  if (had_focus && type == Button::Kick && ShootingBase::Current())
    ShootingBase::Current()->KickTouchCancel();
  return true;
}

void ButtonController::OnButtonPress() {
  // Every accepted press clicks, including types that fall to the default case below.
  PlayClick(*this, click_sound);

  switch (type) {
    case Button::Sounds:
      SoundsButton();
      break;
    case Button::Music:
      MusicButton();
      break;
    case Button::Play:
      PlayButton();
      break;
    case Button::Pause:
      PauseButton();
      break;
    case Button::Menu:
      MenuButton();
      break;
    case Button::Restart:
      RestartButton();
      break;
    case Button::QuitYes:
      // Preferences are written out before quitting is requested.
      eng::Prefs::Save();
      eng::Application::Quit();
      break;
    case Button::QuitNo:
      if (MenuController::Instance()) MenuController::Instance()->HideExitScreen();
      break;
    case Button::RateNow:
      eng::Application::OpenURL("market://details?id=" + eng::Application::identifier());
      break;
    case Button::RateLater:
      if (void (*later)() = S().rate_later) later();
      break;
    default:  // the rest have no action of their own
      break;
  }
}

void ButtonController::ResumeIfInPlayground() {
  if (InPlayground() && GameManager::Instance()) GameManager::Instance()->Pause(false);
}

void ButtonController::ToggleAllSounds() {
  // Flips the shared switch rather than this button's own flag: with sounds on, enable is false
  // and a radio button then shows sprite 2.
  bool enable = !AudioControllerBase::IsEnabledSounds();
  AudioControllerBase::EnableSounds(enable, true);
  SetButtonState(enable);
}

void ButtonController::SoundsButton() {
  ResumeIfInPlayground();
  ToggleAllSounds();
}

void ButtonController::MusicButton() { SoundsButton(); }

void ButtonController::PlayButton() { Transition(Scenes::Playground); }

void ButtonController::PauseButton() {
  if (PlaygroundBase::Current()) PlaygroundBase::Current()->TogglePause();
}

void ButtonController::MenuButton() {
  // The pause must be lifted first: the transition changes currentLayout to Menu as it starts,
  // after which the playground test would fail and the game would stay paused.
  ResumeIfInPlayground();
  Transition(Scenes::Menu);
}

void ButtonController::RestartButton() {
  ResumeIfInPlayground();
  Transition(Scenes::Playground);
}
