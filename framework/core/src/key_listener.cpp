#include "framework/core/key_listener.h"

#include <algorithm>

#include "framework/core/scene_loading_state.h"

namespace Tesk {

void KeyListener::AddOnKeyPressed(KeyHandler handler) {
  CheckAgent();
  on_key_pressed_ += std::move(handler);
  Instance()->set_enabled(true);
}

void KeyListener::RemoveOnKeyPressed(const KeyHandler& handler) {
  on_key_pressed_ -= handler;
  if (!on_key_pressed_ && Instance()) Instance()->set_enabled(false);
}

void KeyListener::AddKey(eng::KeyCode key, KeyHandler on_pressed) {
  if (keys_to_check_.empty() && Instance() && (on_pressed || on_key_pressed_))
    Instance()->set_enabled(true);
  if (std::find(keys_to_check_.begin(), keys_to_check_.end(), key) == keys_to_check_.end())
    keys_to_check_.push_back(key);
  if (on_pressed) AddOnKeyPressed(std::move(on_pressed));
}

void KeyListener::RemoveKey(eng::KeyCode key) {
  std::erase(keys_to_check_, key);
  if (keys_to_check_.empty() && Instance()) Instance()->set_enabled(false);
}

void KeyListener::AgentAwake() {
  if (!on_key_pressed_) set_enabled(false);
}

void KeyListener::Update() {
  if (SceneLoadingState::IsLoadingLevel()) return;
  // By index: a handler may add or remove keys while the list is walked.
  for (size_t i = 0; i < keys_to_check_.size(); ++i)
    if (eng::Input::GetKeyDown(keys_to_check_[i])) on_key_pressed_.Invoke(keys_to_check_[i]);
}

}  // namespace Tesk
