/*
 * Keeps the scheduled entries in memory and in a JSON file and hands the due ones to the bus. The
 * constructor loads the file; scheduling and cancelling change the list, write the file and then
 * recompute next_due_. FrameStart drives the rest: it first settles the answers that came back,
 * then sends what has fallen due. A sent entry ends up erased, moved to its next repeat, or held
 * for this run. Success is written to the file but sending and refusal are not, so an unanswered
 * entry survives a restart.
 */
#include "notification_desktop.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"

namespace Tesk {
namespace {

constexpr eng::ReadLimit kScheduleLimit{eng::ReadLimits::kMiB, "a notification schedule"};
constexpr const char* kAppName = "Fieldshot";

// A target time as a local date and time, for people reading the list.
std::string LocalText(int64_t epoch_ms) {
  // A tick is 100 ns, so a millisecond is 10000 ticks. The UTC offset is added first so that the
  // calendar text reads as local time: 0 ms with an offset of 3600 s becomes 3600000 ms, shown as
  // 01:00 on the first day of 1970.
  const int64_t epoch = eng::Clock::ToTicks(1970, 1, 1, 0, 0, 0);
  const int64_t local_ms = epoch_ms + eng::Clock::UtcOffsetSeconds() * 1000;
  return eng::Clock::FromTicks(epoch + local_ms * 10000).ToString();
}

}  // namespace

DesktopNotification::DesktopNotification(std::string path) : path_(std::move(path)) { Load(); }

void DesktopNotification::Load() {
  // No file means an empty schedule: nothing is logged and next_due_ stays INT64_MAX.
  if (!eng::Files::Exists(path_)) return;
  std::string error;
  std::optional<std::string> text = eng::Files::Read(path_, kScheduleLimit, &error);
  // Parsing does not throw here. Bad JSON gives a discarded value and an unread file gives null;
  // neither is an object, so both end in the branch below.
  nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!doc.is_object() || !doc.contains("notifications") || !doc["notifications"].is_array()) {
    // Set aside, not overwritten: a person may still want what it held.
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".bad", ec);
    eng::log::Warning("NativeNotifications: the schedule " + path_ + " could not be read" +
                      (error.empty() ? "" : " (" + error + ")") + "; it is set aside as " + path_ +
                      ".bad");
    return;
  }
  for (const nlohmann::json& item : doc["notifications"]) {
    // A rejected item disappears from the file at the next Save, which writes entries_ alone, so
    // its content goes to the log.
    if (auto record = NativeNotifications::Builder::FromJson(item))
      entries_.push_back({std::move(*record)});
    else
      eng::log::Warning(
          "NativeNotifications: a scheduled entry that is not a notification is "
          "left out: " +
          item.dump());
  }
  UpdateNextDue();
}

// Rewrites the whole file. The posting and held flags are left out, which is why a loaded entry
// starts free to be posted again.
void DesktopNotification::Save() const {
  nlohmann::ordered_json doc;
  doc["notifications"] = nlohmann::ordered_json::array();
  for (const Entry& e : entries_) doc["notifications"].push_back(e.record.ToJson());
  if (!eng::Files::Write(path_, doc.dump(2) + "\n"))
    eng::log::Error("NativeNotifications: the schedule " + path_ + " could not be written");
}

// Must follow a change to entries_ or to the two flags: FrameStart relies on next_due_ and does
// not scan the list before that time.
void DesktopNotification::UpdateNextDue() {
  next_due_ = INT64_MAX;
  for (const Entry& e : entries_)
    if (!e.posting && !e.held) next_due_ = std::min(next_due_, e.record.targetTime);
}

bool DesktopNotification::InitNotification(const NativeNotifications::Builder& builder) {
  // The same id replaces the entry, as the device does.
  std::erase_if(entries_, [&](const Entry& e) { return e.record.id == builder.id; });
  entries_.push_back({builder});
  Save();
  UpdateNextDue();
  next_look_ = 0;  // one already due is posted on the next frame
  return true;
}

// A post already handed to the bus is not recalled; its answer finds no entry in Settle and is
// dropped.
void DesktopNotification::CancelById(int id) {
  if (std::erase_if(entries_, [&](const Entry& e) { return e.record.id == id; }) == 0) return;
  Save();
  UpdateNextDue();
}

void DesktopNotification::CancelAllNotifications() {
  if (entries_.empty()) return;
  entries_.clear();
  Save();
  UpdateNextDue();
}

std::string DesktopNotification::GetAllNotifications() {
  std::string text;
  for (const Entry& e : entries_) {
    if (!text.empty()) text += "; ";
    text += "Id: " + std::to_string(e.record.id) + " Time: " + LocalText(e.record.targetTime) +
            " Repeat: " + std::to_string(e.record.repeatRate) + " Msg: " + e.record.title + " | " +
            e.record.message;
  }
  return text;
}

void DesktopNotification::FrameStart() {
  if (bus_.TakeOutcomes(outcomes_)) Settle();
  if (next_due_ == INT64_MAX) return;
  // Target times are whole milliseconds of a wall clock: a few looks a second are enough.
  const float unscaled = eng::Time::unscaledTime();
  if (unscaled < next_look_) return;
  next_look_ = unscaled + look_interval_seconds;
  const int64_t now = NativeNotifications::NowMillis();
  if (now < next_due_) return;
  for (Entry& e : entries_) {
    if (e.posting || e.held || e.record.targetTime > now) continue;
    // Marked, not erased: the entry stays in the schedule until the answer, and the mark keeps the
    // next look from sending it twice.
    e.posting = true;
    bus_.Send({e.record.id, e.record.targetTime, kAppName, e.record.title, e.record.message, {}});
  }
  UpdateNextDue();
}

void DesktopNotification::Settle() {
  const int64_t now = NativeNotifications::NowMillis();
  bool changed = false;
  for (NotificationBus::Outcome& o : outcomes_) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return e.posting && e.record.id == o.id && e.record.targetTime == o.due;
    });
    if (it == entries_.end()) continue;  // cancelled or replaced meanwhile
    it->posting = false;
    if (!o.ok) {
      it->held = true;
      eng::log::Warning(
          "NativeNotifications: the desktop notification service did not take "
          "notification " +
          std::to_string(o.id) + ": " + o.error + "; it is kept for the next start");
      continue;
    }
    eng::log::Info("NativeNotifications: posted notification " + std::to_string(o.id));
    changed = true;
    if (it->record.repeatRate > 0) {
      // Missed repeats are not posted one by one: the next one lies ahead.
      const int64_t rate = it->record.repeatRate;
      const int64_t behind = now - it->record.targetTime;
      // Whole steps keep the original rhythm. With target 1000, rate 300 and now 1700, behind is
      // 700, 700 / 300 is 2, so three steps lead to 1900. The added step makes the result later
      // than now even when behind is an exact multiple.
      it->record.targetTime += (behind / rate + 1) * rate;
    } else {
      // The loop walks outcomes_, so erasing from entries_ does not disturb it.
      entries_.erase(it);
    }
  }
  outcomes_.clear();
  if (changed) Save();
  UpdateNextDue();
}

}  // namespace Tesk
