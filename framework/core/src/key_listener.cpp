/*
 * Watches a list of keys and calls the shared event when one of them goes down. The list and the
 * event live in the process state, while the agent component does the polling and is switched off
 * when either becomes empty.
 */
#include "framework/core/key_listener.h"

#include <algorithm>

#include "engine/core/process_state.h"
#include "framework/core/scene_loading_state.h"

namespace Tesk {
namespace {

struct State {
  SafeEventRef<void(eng::KeyCode)> on_key_pressed;
  std::vector<eng::KeyCode> keys_to_check{eng::Input::Escape()};
};

State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

void KeyListener::AddOnKeyPressed(KeyHandler handler) {
  CheckAgent();
  S().on_key_pressed += std::move(handler);
  // Needed after CheckAgent, since an agent that wakes before the first handler is added disables
  // itself.
  Instance()->set_enabled(true);
}

void KeyListener::RemoveOnKeyPressed(const KeyHandler& handler) {
  State& s = S();
  s.on_key_pressed -= handler;
  if (!s.on_key_pressed && Instance()) Instance()->set_enabled(false);
}

// The handler joins the shared event, so it is called for every watched key and not just this one;
// it must look at the key it receives.
void KeyListener::AddKey(eng::KeyCode key, KeyHandler on_pressed) {
  State& s = S();
  if (s.keys_to_check.empty() && Instance() && (on_pressed || s.on_key_pressed))
    Instance()->set_enabled(true);
  // A key listed twice would be reported twice for one press.
  if (std::find(s.keys_to_check.begin(), s.keys_to_check.end(), key) == s.keys_to_check.end())
    s.keys_to_check.push_back(key);
  if (on_pressed) AddOnKeyPressed(std::move(on_pressed));
}

void KeyListener::RemoveKey(eng::KeyCode key) {
  State& s = S();
  std::erase(s.keys_to_check, key);
  if (s.keys_to_check.empty() && Instance()) Instance()->set_enabled(false);
}

const std::vector<eng::KeyCode>& KeyListener::keysToCheck() { return S().keys_to_check; }

void KeyListener::AgentAwake() {
  if (!S().on_key_pressed) set_enabled(false);
}

void KeyListener::Update() {
  if (SceneLoadingState::IsLoadingLevel()) return;
  State& s = S();
  // By index: a handler may add or remove keys while the list is walked.
  for (size_t i = 0; i < s.keys_to_check.size(); ++i)
    if (eng::Input::GetKeyDown(s.keys_to_check[i])) s.on_key_pressed.Invoke(s.keys_to_check[i]);
}

}  // namespace Tesk
