#include "notification_daily.h"

#include "engine/core/game_object.h"
#include "framework/platform_services/notification_builder.h"

namespace app {

namespace {
constexpr int kReminderId = 100;
constexpr int kReminderMinutes = 18 * 60;  // after midnight, local time
}  // namespace

void AddDailyNotification(eng::GameObject& services) {
  // Elsewhere it would do nothing: the text table is not read for it.
  if (!Tesk::NativeNotifications::isSupported()) return;
  auto* reminder = services.AddComponent<Tesk::NotificationBuilder>();
  reminder->info.id = kReminderId;
  reminder->info.targetTime = kReminderMinutes;
  reminder->info.RepeatDays(1);
  reminder->localizedText =
      Tesk::NotificationBuilder::FromTextTable("notify_daily_title", "notify_daily_message");
}

}  // namespace app
