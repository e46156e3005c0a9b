// Short vibrations through the device's native vibration class, with a stored on/off
// setting. Off Android nothing vibrates; the setting is still kept and reported.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "framework/core/safe_event.h"

namespace Tesk {

class Vibration {
 public:
  static constexpr const char* native_android_class_name =
      "com.vozurovevov.nativevibration.Vibration";
  static constexpr const char* settings_enabled = "vibroEnabled";
  static constexpr int code_invalid = -5;  // the native class failed: off for the run
  static constexpr int code_unknown = -1;
  static constexpr int code_disabled = 0;
  static constexpr int code_enabled = 1;

  static bool IsAllowPlatform();
  static bool IsEnabled();
  static void SetEnabled(bool enabled, bool save_settings = false);
  static void Vibrate(int64_t milliseconds);
  static void VibratePattern(const std::vector<int64_t>& pattern);
  static void Cancel();
  static int validState();

  static void AddOnVibroEnabled(Delegate<void(bool)> handler);
  static void RemoveOnVibroEnabled(const Delegate<void(bool)>& handler);

 private:
  static bool Ready();
  static void CallNative(const char* method, std::span<const int64_t> args);
};

}  // namespace Tesk
