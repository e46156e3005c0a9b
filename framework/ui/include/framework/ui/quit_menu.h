// The quit question: while enabled, the back key (Escape) opens it, and a second press closes it.
#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace Tesk {

class WarningPanel;

class QuitMenu : public eng::Component {
 public:
  std::string localizationKey = "quit_dialogue";
  std::string defaultMessage = "Do you want to quit ?";

  void ShowQuitDialogue();
  void HideDialogue();
};

}  // namespace Tesk
