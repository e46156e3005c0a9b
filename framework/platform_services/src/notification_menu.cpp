/*
 * Offers a manual test of notifications and a text line listing what is scheduled, both going
 * through the NativeNotifications facade.
 */
#include "framework/platform_services/notification_menu.h"

#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "framework/platform_services/notifications.h"
#include "framework/ui/canvas_constructor.h"

namespace Tesk {

bool ScheduleTestPush() {
  NativeNotifications::Builder push("Test Title", "Test message");
  // A fixed id makes a second test replace the first, and it lies outside the range RandomId draws
  // from.
  push.id = 10020;
  if (push.DelayMillis(10000).Build()) return true;
  eng::log::Warning("NativeNotifications: the test notification was not scheduled on " +
                    std::string(NativeNotifications::platformName()) +
                    " (on the desktop the setting desktop_notifications turns them on)");
  return false;
}

void TestPushButton(eng::Transform* row) {
  CanvasConstructor::AddButton(row, "Test Push", [] {
    // The program quits right after scheduling, whatever the result, so the ten seconds run out
    // while it is closed.
    ScheduleTestPush();
    eng::Application::Quit();
  });
}

void ScheduledNotificationsLine(std::string& info) {
  const std::string list = NativeNotifications::GetAllNotifications();
  if (!info.empty() && info.back() != '\n') info += '\n';
  info += "Notifications: " + (list.empty() ? std::string("none") : list) + "\n";
}

}  // namespace Tesk
