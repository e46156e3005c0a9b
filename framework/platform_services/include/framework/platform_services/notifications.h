// Local notifications: a title and a message the device shows at a given time, optionally
// repeating. On Android through the notification plugin over the native bridge; on the
// desktop through the session bus's notification service when the setting
// desktop_notifications is on; elsewhere every operation does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
struct DateTime;
}

namespace Tesk {

class INativeNotification;

class NativeNotifications {
 public:
  static constexpr std::string_view defaultBackgroundName = "tesk_style_1";
  static constexpr std::string_view defaultSmallIconName = "ic_notify_small_gamepad";
  static constexpr std::string_view defaultStyleName = "tesk_notification_default";

  // One notification. Sent to the plugin as JSON: the field names and their order are the
  // wire format.
  struct Builder {
    int32_t id = -1;  // -1: a random id from 50 to 1499 is drawn when it is built
    std::string title;
    std::string message;
    int64_t targetTime = 0;  // milliseconds since 1970-01-01 00:00 UTC; 0: not set
    int64_t repeatRate = 0;  // milliseconds; 0 shows once
    std::string intentInfo;  // handed back to the application when it is opened from it
    int32_t sound = 1;
    int32_t visibleIcon = 1;
    std::string url;  // opened instead of the application when not empty
    std::string backgroundName{defaultBackgroundName};
    std::string smallIconName{defaultSmallIconName};
    std::string styleName{defaultStyleName};

    Builder() = default;
    // With a random id from 50 to 1499.
    Builder(std::string title, std::string message);

    Builder& DelayMillis(int64_t delay);  // from now
    Builder& DelaySeconds(int64_t delay);
    // A local date and time.
    Builder& TargetTime(const eng::DateTime& local);
    // The next date whose weekday is `day` (0 Sunday .. 6 Saturday), today included, at
    // 00:01 local time plus `hours` and `minutes`.
    Builder& TargetTime(int day, int hours, int minutes);
    Builder& RepeatMillis(int64_t rate);
    Builder& RepeatSeconds(int64_t rate);
    Builder& RepeatDays(int64_t days);
    Builder& OpenIntent(std::string info);
    Builder& Sound(bool enabled);
    Builder& VisibleIcon(bool isVisible);
    Builder& OpenUrl(std::string address);
    Builder& StyleType(std::string name);
    Builder& StyleType(int style) { return (void)style, *this; }  // kept for old callers
    Builder& Background(std::string resName);
    Builder& SmallIcon(std::string name);

    // Schedules it on the platform; true when the platform took it. A record without a
    // target time is refused with an error line.
    bool Build();

    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;
    // Nothing for a value that is not such a record.
    static std::optional<Builder> FromJson(const nlohmann::json& value);

    bool operator==(const Builder&) const = default;
  };

  // The platform's implementation, made on first use.
  static INativeNotification& instance();
  // Android, or the desktop with desktop_notifications on.
  static bool isSupported();
  // "android", "desktop" or "none".
  static std::string_view platformName();

  static void CancelById(int id);
  static void CancelAllNotifications();
  static void RestorePausedNotifications();
  static std::string GetLaunchIntent();
  static std::string GetAllNotifications();
  static void CancelObsoleteNotifications();
  static bool InitNotification(const Builder& builder);
  // Builds and schedules in one call; `delay` and `repeatRate` in milliseconds. `vibrate` is
  // accepted and ignored.
  static bool Notify(std::string title, std::string message, int64_t delay, int64_t repeatRate = 0,
                     std::string intentInfo = "", bool sound = true, bool vibrate = true,
                     std::string url = "", std::string backgroundName = "");

  // Milliseconds since the epoch by the engine's clock (--clock moves it).
  static int64_t NowMillis();
  // A local date and time as milliseconds since the epoch.
  static int64_t ToEpochMillis(const eng::DateTime& local);
  // A random id from 50 to 1499.
  static int32_t RandomId();

  // Adds the dump's framework.notifications and, with the desktop back end on, starts
  // posting the entries that are due (also those that fell due while the program was not
  // running).
  static void Start();
  // framework.notifications: the platform, the entries scheduled as far as this program
  // knows, and on Android whether native calls are still made.
  static nlohmann::json DumpState();
};

// What a platform offers, in slot order. InitNotification gives whether the platform took
// the record.
class INativeNotification {
 public:
  virtual ~INativeNotification() = default;
  virtual void CancelById(int id) = 0;
  virtual void CancelAllNotifications() = 0;
  virtual void RestorePausedNotifications() = 0;
  virtual std::string GetLaunchIntent() = 0;
  virtual std::string GetAllNotifications() = 0;
  virtual void CancelObsoleteNotifications() = 0;
  virtual bool InitNotification(const NativeNotifications::Builder& builder) = 0;
};

// Off Android without the desktop back end: nothing is scheduled, the queries give nothing.
class NotSupportedNotification final : public INativeNotification {
 public:
  void CancelById(int) override {}
  void CancelAllNotifications() override {}
  void RestorePausedNotifications() override {}
  std::string GetLaunchIntent() override { return {}; }
  std::string GetAllNotifications() override { return {}; }
  void CancelObsoleteNotifications() override {}
  bool InitNotification(const NativeNotifications::Builder&) override { return false; }
};

}  // namespace Tesk
