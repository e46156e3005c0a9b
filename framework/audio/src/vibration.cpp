#include "framework/audio/vibration.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/platform/native_bridge.h"
#include "framework/core/atomic_handler_list.h"
#include "framework/core/next_frame_call.h"

namespace Tesk {

namespace {

AtomicHandlerList<Delegate<void(bool)>>& OnVibroEnabled() {
  static AtomicHandlerList<Delegate<void(bool)>> event;
  return event;
}

}  // namespace

bool Vibration::IsAllowPlatform() { return eng::NativeBridge::isAndroid(); }

bool Vibration::IsEnabled() {
  if (valid_state == code_unknown) valid_state = eng::Prefs::GetInt(settings_enabled, 1);
  return valid_state == code_enabled;
}

void Vibration::SetEnabled(bool enabled, bool save_settings) {
  if (save_settings) {
    eng::Prefs::SetInt(settings_enabled, enabled ? 1 : 0);
    NextFrameCall::SavePrefs();
  }
  if (valid_state != code_invalid) valid_state = enabled ? code_enabled : code_disabled;
  auto handlers = OnVibroEnabled().Snapshot();
  if (!handlers) return;
  for (auto& handler : *handlers) try {
      handler(enabled);
    } catch (...) {
      CatchedException::Log("Vibration");
    }
}

bool Vibration::Ready() {
  if (!IsAllowPlatform()) return false;
  if (!IsEnabled()) return false;
  if (!class_checked) {
    class_checked = true;
    if (!eng::NativeBridge::HasClass(native_android_class_name)) {
      valid_state = code_invalid;
      return false;
    }
  }
  return true;
}

void Vibration::CallNative(const char* method, std::span<const int64_t> args) {
  if (!Ready()) return;
  if (eng::NativeBridge::CallStatic(native_android_class_name, method, args)) return;
  eng::log::Error(std::string("Vibration: ") + native_android_class_name + " class not found!\n" +
                  method);
  valid_state = code_invalid;
}

void Vibration::Vibrate(int64_t milliseconds) {
  CallNative("Vibrate", std::span<const int64_t>(&milliseconds, 1));
}

void Vibration::VibratePattern(const std::vector<int64_t>& pattern) {
  CallNative("VibratePattern", std::span<const int64_t>(pattern));
}

void Vibration::Cancel() { CallNative("Stop", {}); }

void Vibration::AddOnVibroEnabled(Delegate<void(bool)> handler) { OnVibroEnabled().Add(handler); }

void Vibration::RemoveOnVibroEnabled(const Delegate<void(bool)>& handler) {
  OnVibroEnabled().Remove(handler);
}

void Vibration::ResetState() {
  if (auto handlers = OnVibroEnabled().Snapshot())
    for (auto& handler : *handlers) OnVibroEnabled().Remove(handler);
  valid_state = code_unknown;
  class_checked = false;
}

}  // namespace Tesk
