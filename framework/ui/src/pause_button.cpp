/*
 * Sets the pause state to the button's own `pause` value on each click.
 */
#include "framework/ui/pause_button.h"

#include "framework/core/pause_manager.h"

namespace Tesk {

void PauseButton::OnButtonClick() { PauseManager::SetPause(pause); }

}  // namespace Tesk
