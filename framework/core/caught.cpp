/*
 * Passes the tag to the engine's logger for the exception in flight.
 */
#include "framework/core/caught.h"

#include "engine/core/log.h"

namespace Tesk {
void LogCaught(std::string_view tag) { eng::log::CurrentException(tag); }
}  // namespace Tesk
