// Tells subscribers when one of a set of keys goes down (by default Escape, the Android
// back key); idle, and not polling, while no one listens or no key is listed.
#pragma once

#include <vector>

#include "engine/core/input.h"
#include "framework/core/agent_object.h"
#include "framework/core/safe_event.h"

namespace Tesk {

class KeyListener final : public AgentObject<KeyListener> {
 public:
  using KeyHandler = Delegate<void(eng::KeyCode)>;

  // Every handler hears every listed key and picks the ones it wants.
  static void AddOnKeyPressed(KeyHandler handler);
  static void RemoveOnKeyPressed(const KeyHandler& handler);
  // Lists `key` (once) and subscribes `on_pressed` when given.
  static void AddKey(eng::KeyCode key, KeyHandler on_pressed = nullptr);
  static void RemoveKey(eng::KeyCode key);
  static const std::vector<eng::KeyCode>& keysToCheck();

 protected:
  void AgentAwake() override;
  void Update() override;
};

}  // namespace Tesk
