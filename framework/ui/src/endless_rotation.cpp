/*
 * Adds speed to the local rotation per frame, not per second.
 */
#include "framework/ui/endless_rotation.h"

#include "engine/core/transform.h"

namespace Tesk {

void EndlessRotation::Update() {
  transform().SetLocalRotation(transform().localRotation() + speed);
}

}  // namespace Tesk
