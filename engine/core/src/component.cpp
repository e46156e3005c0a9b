/*
 * Gives a component access to its game object's transform and active state, tells World when
 * enabling or disabling takes effect, and starts routines with the component as owner, so that
 * StopAllRoutines can name them by it.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return game_object_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && game_object_ && game_object_->activeInHierarchy();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored even when the object is inactive: World is not told then, but isActiveAndEnabled sees
  // the new flag once the object is active.
  enabled_ = enabled;
  if (!game_object_ || !game_object_->activeInHierarchy()) return;
  if (enabled)
    World::Activate(this);
  else
    World::Deactivate(this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return Routines::Start(std::move(routine), this); }

RoutineHandle Component::StartRoutine(std::shared_ptr<IEnumerator> routine) {
  return Routines::Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { Routines::Stop(handle); }
void Component::StopAllRoutines() { Routines::StopAll(this); }

}  // namespace eng
