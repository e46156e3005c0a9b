#include "game/shell/key_listener.h"

#include "engine/core/game_object.h"

void KeyListener::Awake() { eng::DontDestroyOnLoad(gameObject()); }

void KeyListener::Update() {
  if (!OnKeyPressed) return;
  for (eng::KeyCode key : keys_to_check)
    if (eng::Input::GetKeyDown(key)) OnKeyPressed.Invoke(key);
}
