// Local notifications on Android: the maker's notification plugin, reached through the
// native bridge. After the first failed call no further call is made in this run.
#pragma once

#include <span>
#include <string_view>

#include "engine/platform/native_bridge.h"
#include "framework/platform_services/notifications.h"

namespace Tesk {

class AndroidNotification final : public INativeNotification {
 public:
  static constexpr std::string_view native_android_class_name =
      "com.vozurovevov.notification.Notification";
  // Preference key: 1 once the notifications of earlier installs have been cleared.
  static constexpr std::string_view obsolete_notifications_key = "ObsoleteNotifications";

  void CancelById(int id) override;
  void CancelAllNotifications() override;
  void RestorePausedNotifications() override;
  std::string GetLaunchIntent() override;
  std::string GetAllNotifications() override;
  void CancelObsoleteNotifications() override;
  // The first time ever the obsolete notifications are cleared first; the key that says so
  // is stored only once that call went through.
  bool InitNotification(const NativeNotifications::Builder& builder) override;

  bool valid_class = true;  // false after the first failed call

 private:
  // The plugin's static `method` with the activity and then `further`.
  eng::NativeBridge::Result Call(std::string_view method,
                                 std::span<const eng::NativeBridge::Arg> further = {});
};

}  // namespace Tesk
