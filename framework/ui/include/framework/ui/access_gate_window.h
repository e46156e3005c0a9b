// A numeric code window in front of a protected screen: a PIN field with Enter and Cancel on
// its own simple canvas. The right code closes the window (when asked) and then calls the
// success handlers with the cancel scene. Wrong codes are counted for the whole process:
// after five the gate locks for 30 s of unscaled time, twice as long at each further lock.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/atomic_handler_list.h"
#include "framework/core/delegate.h"
#include "framework/ui/canvas_constructor.h"

namespace eng {
class InputField;
}

namespace Tesk {

class AccessGateWindow : public CanvasConstructor {
 public:
  using SuccessHandler = Delegate<void(const std::string&)>;

  static constexpr int kMissesBeforeLock = 5;
  static constexpr float kFirstLockSeconds = 30;

  // `password` is the code that opens the gate: 4 to 8 digits, otherwise the gate never
  // opens. `sceneOnCancel` is loaded by Cancel (none: Cancel only closes the window).
  AccessGateWindow(std::string password, SuccessHandler OnSuccess,
                   std::optional<std::string> sceneOnCancel = std::nullopt,
                   bool destroyWindowOnSuccses = true);
  // The gate in front of the hidden menu: its code is the setting hidden_menu_code
  // (TeskSettings::hiddenMenuCode()), and without a good one it never opens.
  static AccessGateWindow HiddenMenuGate(SuccessHandler OnSuccess,
                                         std::optional<std::string> sceneOnCancel = std::nullopt);

  // The handler list is shared with the window's buttons, which outlive this object.
  AtomicHandlerList<SuccessHandler>& OnSuccess();
  eng::InputField* passwordInput() const;

  void CheckValidPassword();  // Enter
  void CancelGate();          // Cancel
  [[deprecated("use CancelGate")]] void LoadFirstScene() { CancelGate(); }
  void DestroyWindow();

  // Whether wrong codes have locked the gate at this moment (for every gate of the process).
  static bool Locked();

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace Tesk
