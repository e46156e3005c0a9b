// The start-up gate: one settings flag switches off the framework's gated start-up hooks.
#pragma once

#include <exception>
#include <string_view>

namespace Tesk {

class AwakeStatic {
 public:
  // Thrown by Done when the settings switch static start-up off; the hook runner logs it.
  class SkipAwakeStatic final : public std::exception {
   public:
    const char* what() const noexcept override { return "by Tesk Settings."; }
  };

  // The settings flag static_awake_initialization once the settings have loaded; true until
  // then (asking never loads them).
  static bool enabled();

  // Returns when static start-up is on, otherwise throws SkipAwakeStatic. `target` names
  // the class whose start-up is gated; it is only for the reader of the call.
  static void Done(std::string_view target);
};

}  // namespace Tesk
