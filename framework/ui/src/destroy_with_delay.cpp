/*
 * Schedules the destruction of its own object, seconds after it starts.
 */
#include "framework/ui/destroy_with_delay.h"

#include "engine/core/game_object.h"

namespace Tesk {

void DestroyWithDelay::OnStart() { eng::Destroy(gameObject(), seconds); }

}  // namespace Tesk
