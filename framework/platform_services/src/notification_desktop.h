// Local notifications on the desktop: the scheduled entries live in a file of the data
// folder and are posted to the session bus's notification service when due, while the
// program runs or at its next start. An entry leaves the file only once the service took
// it; one the service refused stays for the next start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "framework/platform_services/notifications.h"
#include "notification_bus.h"

namespace Tesk {

class DesktopNotification final : public INativeNotification, public eng::EngineSystem {
 public:
  static constexpr std::string_view file_name = "notifications.json";
  // Unscaled seconds between looks at the clock for what has fallen due.
  static constexpr float look_interval_seconds = 0.25f;

  // Reads the entries from `path`.
  explicit DesktopNotification(std::string path);

  void CancelById(int id) override;
  void CancelAllNotifications() override;
  void RestorePausedNotifications() override {}
  std::string GetLaunchIntent() override { return {}; }
  std::string GetAllNotifications() override;
  void CancelObsoleteNotifications() override {}
  bool InitNotification(const NativeNotifications::Builder& builder) override;

  // Posts what is due and takes in the service's answers.
  void FrameStart() override;

  struct Entry {
    NativeNotifications::Builder record;
    bool posting = false;  // handed to the bus, no answer yet
    bool held = false;     // refused in this run: tried again at the next start
  };
  const std::vector<Entry>& entries() const { return entries_; }
  bool posting() const { return bus_.busy(); }

 private:
  void Load();
  void Save() const;
  void Settle();  // applies the answers of the bus
  void UpdateNextDue();

  std::string path_;
  std::vector<Entry> entries_;
  int64_t next_due_ = INT64_MAX;  // the earliest target time of an entry that may be posted
  float next_look_ = 0;           // unscaled seconds
  std::vector<NotificationBus::Outcome> outcomes_;
  NotificationBus bus_;  // last: its thread ends before the rest goes
};

}  // namespace Tesk
