/*
 * Logs a rejected setter value with the component's kind and object name, using "?" when it has no
 * game object, and returns true for chaining.
 */
#include "physics_math.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace eng::physics_internal {

bool Refuse(const Component& component, const char* kind, const char* what, const char* why) {
  std::string name = component.gameObject() ? component.gameObject()->name() : std::string("?");
  log::Error(std::string(kind) + " of '" + name + "' refused a " + what + " " + why);
  return true;
}

}  // namespace eng::physics_internal
