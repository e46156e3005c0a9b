// The hidden information menu for testers: the sixth tap within 8 seconds on the component's
// spot leaves the scene for a plain scene of the menu's own behind the access gate; the menu
// shows the build and machine facts, a row of tools and what other modules add
// (hidden_menu_extensions.h), and closing reloads the scene that was left.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/event_handlers.h"
#include "framework/core/atomic_handler_list.h"
#include "framework/core/delegate.h"

namespace eng {
class Transform;
}

namespace Tesk {

class HiddenInformation final : public eng::Component, public eng::IPointerClickHandler {
 public:
  class HiddenWindow;
  class TestHelper;

  static constexpr const char* menu_scene = "HiddenMenu";
  static constexpr float clear_clicks_seconds = 8;
  static constexpr int clicks_to_open = 5;         // the tap after this many opens
  static constexpr int clicks_to_open_editor = 3;  // inside the development editor

  using CreateGuiHandler = Delegate<void(eng::Transform*)>;
  // Raised with the vertical tool area after the extension rows.
  static AtomicHandlerList<CreateGuiHandler>& onCreateGUI();
  static bool isOpened();  // a menu window was created in this process

  // Leaves the active scene for the menu's scene and opens the access gate in front of it.
  static void ShowAccessWindow();
  // Builds the menu window on a new simple canvas; closing loads `backToSceneName`.
  static void ShowWindow(const std::string& backToSceneName);

  bool active = true;
  int clicksInRow = 0;

  void OnPointerClick(eng::PointerEventData& event) override;
  // One tap of the gesture (a click, or a mouse press on the object's collider).
  void Tap();
  void ClearCountClicks();

 protected:
  void OnDestroy() override;

 private:
  eng::RoutineHandle clear_call_;
};

}  // namespace Tesk
