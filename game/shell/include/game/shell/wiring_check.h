// The check a controller's Bind makes of the scene references it was given: the required ones
// left empty are named in one warning line, "WeatherController: not wired: sky, camera".
// Optional references are not checked.
#pragma once

#include <string>

class WiringCheck {
 public:
  explicit WiringCheck(const char* controller) : controller_(controller) {}

  // Notes `name` as missing when `present` is false.
  WiringCheck& Require(bool present, const char* name);
  // The same for a handle or pointer: missing when it tests false.
  template <class Reference>
  WiringCheck& Require(const Reference& reference, const char* name) {
    return Require(static_cast<bool>(reference), name);
  }
  // Logs the warning when something is missing; true when nothing is.
  bool Report() const;

 private:
  const char* controller_;
  std::string missing_;
};
