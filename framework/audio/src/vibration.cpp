/*
 * Sends vibration requests to a native Android class. Vibrate, VibratePattern and Cancel go
 * through CallNative, which asks Ready about platform, user setting and class before each call.
 * The shared valid_state holds the cached setting, and turns to code_invalid once the class proves
 * missing or a call fails; from then on requests are dropped.
 */
#include "framework/audio/vibration.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "engine/platform/native_bridge.h"
#include "framework/core/atomic_handler_list.h"
#include "framework/core/next_frame_call.h"

namespace Tesk {

namespace {

struct State {
  int valid_state = Vibration::code_unknown;
  bool class_checked = false;
  AtomicHandlerList<Delegate<void(bool)>> on_vibro_enabled;
};

State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

bool Vibration::IsAllowPlatform() { return eng::NativeBridge::isAndroid(); }

int Vibration::validState() { return S().valid_state; }

bool Vibration::IsEnabled() {
  State& s = S();
  // The preference is read while the state is unknown; a missing entry counts as 1.
  if (s.valid_state == code_unknown) s.valid_state = eng::Prefs::GetInt(settings_enabled, 1);
  return s.valid_state == code_enabled;
}

void Vibration::SetEnabled(bool enabled, bool save_settings) {
  if (save_settings) {
    eng::Prefs::SetInt(settings_enabled, enabled ? 1 : 0);
    NextFrameCall::SavePrefs();
  }
  State& s = S();
  // An invalid state is kept, so switching vibration on cannot revive a missing class, though the
  // preference is saved and handlers still hear the requested value.
  if (s.valid_state != code_invalid) s.valid_state = enabled ? code_enabled : code_disabled;
  // Handlers may add or remove themselves while being called, as the loop walks an immutable
  // snapshot. Each has its own try, so one that throws does not silence the rest.
  auto handlers = s.on_vibro_enabled.Snapshot();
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
  State& s = S();
  if (!s.class_checked) {
    // Set before the lookup so that the class is searched for once, whatever the result.
    s.class_checked = true;
    if (!eng::NativeBridge::HasClass(native_android_class_name)) {
      s.valid_state = code_invalid;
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
  S().valid_state = code_invalid;
}

void Vibration::Vibrate(int64_t milliseconds) {
  CallNative("Vibrate", std::span<const int64_t>(&milliseconds, 1));
}

void Vibration::VibratePattern(const std::vector<int64_t>& pattern) {
  CallNative("VibratePattern", std::span<const int64_t>(pattern));
}

void Vibration::Cancel() { CallNative("Stop", {}); }

void Vibration::AddOnVibroEnabled(Delegate<void(bool)> handler) {
  S().on_vibro_enabled.Add(handler);
}

void Vibration::RemoveOnVibroEnabled(const Delegate<void(bool)>& handler) {
  S().on_vibro_enabled.Remove(handler);
}

}  // namespace Tesk
