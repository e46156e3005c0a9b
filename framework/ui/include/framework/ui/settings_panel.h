// The dialogue panel of a settings screen; its visibility event goes by the name the settings
// screens use.
#pragma once

#include "framework/ui/dialogue_panel.h"

namespace Tesk {

class SettingsPanel : public DialoguePanel {
 public:
  eng::Signal<bool>& OnSettingsShown = OnVisibleChanged;
};

}  // namespace Tesk
