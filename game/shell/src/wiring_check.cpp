/*
 * Chained Require calls collect the names of absent references, so Report can log them all in one
 * warning.
 */
#include "game/shell/wiring_check.h"

#include "engine/core/log.h"

WiringCheck& WiringCheck::Require(bool present, const char* name) {
  if (present) return *this;
  if (!missing_.empty()) missing_ += ", ";
  missing_ += name;
  return *this;
}

bool WiringCheck::Report() const {
  if (missing_.empty()) return true;
  eng::log::Warning(std::string(controller_) + ": not wired: " + missing_);
  return false;
}
