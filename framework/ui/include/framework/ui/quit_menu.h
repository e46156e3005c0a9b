// The quit question: while enabled, the back key (Escape) opens it, and a second press closes
// it. Yes quits the application; no, or a click on the backdrop, closes the question.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"

namespace Tesk {

class WarningPanel;

class QuitMenu : public eng::Component {
 public:
  std::string localizationKey = "quit_dialogue";
  std::string defaultMessage = "Do you want to quit ?";
  eng::Handle<WarningPanel> panel;  // the open question, if any

  // Opens the question, or closes it when it is open.
  void ShowQuitDialogue();
  void HideDialogue();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnKey(eng::KeyCode key);
};

}  // namespace Tesk
