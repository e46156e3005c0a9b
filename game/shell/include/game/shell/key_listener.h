// The game's key listener: tells subscribers when one of its keys goes down (by default
// Escape and F12). It lives across scene loads.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "framework/core/safe_event.h"

class KeyListener : public eng::Component {
 public:
  using KeyEvent = Tesk::SafeEvent<void(eng::KeyCode)>;
  // Raised for each of the keys that goes down; subscribers stay until the engine shuts down.
  static KeyEvent& OnKeyPressed();

  std::vector<eng::KeyCode> keys_to_check{eng::Input::KeyFromName("Escape"),
                                          eng::Input::KeyFromName("F12")};

 protected:
  void Awake() override;
  void Update() override;
};
