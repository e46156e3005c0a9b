/*
 * Switches its own object off as soon as it wakes.
 */
#include "framework/ui/update_app_button.h"

#include "engine/core/game_object.h"

namespace Tesk {

void UpdateAppButton::Awake() { gameObject()->SetActive(false); }

}  // namespace Tesk
