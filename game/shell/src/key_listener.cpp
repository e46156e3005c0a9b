/*
 * Checks a list of keys each frame and reports those just pressed through one event shared across
 * the process, skipping the check while that event is empty.
 */
#include "game/shell/key_listener.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"

namespace {
struct State {
  KeyListener::KeyEvent pressed;
};
}  // namespace

KeyListener::KeyEvent& KeyListener::OnKeyPressed() {
  return eng::ProcessState::Get<State>().pressed;
}

void KeyListener::Awake() { eng::DontDestroyOnLoad(gameObject()); }

void KeyListener::Update() {
  KeyEvent& pressed = OnKeyPressed();
  if (!pressed) return;
  for (eng::KeyCode key : keys_to_check)
    if (eng::Input::GetKeyDown(key)) pressed.Invoke(key);
}
