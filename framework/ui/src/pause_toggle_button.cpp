/*
 * Flips the pause state on each click, whatever it was before.
 */
#include "framework/ui/pause_toggle_button.h"

#include "framework/core/pause_manager.h"

namespace Tesk {

void PauseToggleButton::OnButtonClick() { PauseManager::TogglePause(); }

}  // namespace Tesk
