/*
 * Turns a description of a notification into a scheduled one and routes it to the implementation
 * for the running platform. A Builder is filled by chained setters; Build checks it and passes it
 * through InitNotification to the instance, which is chosen on first use and kept in the process
 * state. Times are held as UTC milliseconds since 1970, and local calendar times are converted on
 * the way in. ToJson and FromJson carry a Builder to and from text, as the desktop schedule needs.
 * Start creates the instance early and adds the schedule to the framework dump.
 */
#include "framework/platform_services/notifications.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "framework/core/tesk_settings.h"
#include "framework/services/framework_dump.h"
#include "notification_android.h"
#include "notification_desktop.h"

namespace Tesk {
namespace {

constexpr int64_t kTicksPerMs = 10000;
constexpr int64_t kMsPerMinute = 60000;
constexpr int64_t kMsPerDay = 86400000;

// One per process state, filled in by instance(). The unique_ptr owns the implementation; desktop
// merely points at the same object and stays null on other platforms, which makes it the test for
// whether handed_over is in use.
struct State {
  std::unique_ptr<INativeNotification> instance;
  DesktopNotification* desktop = nullptr;  // the instance, when it is the desktop one
  // What was handed to a platform that keeps its own list (Android), for the dump.
  std::vector<NativeNotifications::Builder> handed_over;
  bool started = false;
};

State& S() { return eng::ProcessState::Get<State>(); }

int64_t EpochTicks() {
  static const int64_t ticks = eng::Clock::ToTicks(1970, 1, 1, 0, 0, 0);
  return ticks;
}

// Milliseconds since the epoch of a local time given as ticks of the local calendar.
int64_t LocalTicksToEpochMillis(int64_t local_ticks) {
  // Local time minus the offset is UTC. For 03:00 on the first day of 1970 and an offset of 7200
  // s, 10800000 - 7200000 gives 3600000, which is 01:00 UTC.
  return (local_ticks - EpochTicks()) / kTicksPerMs - eng::Clock::UtcOffsetSeconds() * 1000;
}

nlohmann::json Summary(const NativeNotifications::Builder& b) {
  return {{"id", b.id},
          {"title", b.title},
          {"message", b.message},
          {"targetTime", b.targetTime},
          {"repeatRate", b.repeatRate}};
}

}  // namespace

// The desktop instance is asked for its live entries, so posted ones are gone from the dump.
// Elsewhere handed_over is listed: it records what was accepted and not cancelled, not what has
// already been shown.
nlohmann::json NativeNotifications::DumpState() {
  State& s = S();
  nlohmann::json scheduled = nlohmann::json::array();
  if (s.desktop) {
    for (const DesktopNotification::Entry& e : s.desktop->entries())
      scheduled.push_back(Summary(e.record));
  } else {
    for (const NativeNotifications::Builder& b : s.handed_over) scheduled.push_back(Summary(b));
  }
  nlohmann::json out = {{"platform", NativeNotifications::platformName()},
                        {"scheduled", std::move(scheduled)}};
  // The cast also gives null when there is no instance, so the key appears for Android alone.
  if (auto* android = dynamic_cast<AndroidNotification*>(s.instance.get()))
    out["native_calls_valid"] = android->valid_class;
  return out;
}

// ---- Builder ----

NativeNotifications::Builder::Builder(std::string title_, std::string message_)
    : id(RandomId()), title(std::move(title_)), message(std::move(message_)) {}

// The delay counts from this call, not from Build.
NativeNotifications::Builder& NativeNotifications::Builder::DelayMillis(int64_t delay) {
  targetTime = NowMillis() + delay;
  return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::DelaySeconds(int64_t delay) {
  return DelayMillis(delay * 1000);
}
NativeNotifications::Builder& NativeNotifications::Builder::TargetTime(const eng::DateTime& local) {
  targetTime = ToEpochMillis(local);
  return *this;
}
// Sets a time on the next day with the given weekday number, today included. When that day is
// today and the time has passed, the target lies in the past and Build has it shown at once.
NativeNotifications::Builder& NativeNotifications::Builder::TargetTime(int day, int hours,
                                                                       int minutes) {
  const eng::DateTime today = eng::Clock::LocalNow();
  // In C++ the remainder of a negative number is negative, hence the second step. For day 2 when
  // today is 5: -3 % 7 is -3, plus 7 is 4, so four days ahead. The result stays within 0 to 6.
  const int ahead = (((day - today.dayOfWeek) % 7) + 7) % 7;
  const int64_t start = eng::Clock::ToTicks(today.year, today.month, today.day, 0, 1, 0);
  const int64_t ms =
      ahead * kMsPerDay + int64_t(hours) * 60 * kMsPerMinute + int64_t(minutes) * kMsPerMinute;
  targetTime = LocalTicksToEpochMillis(start + ms * kTicksPerMs);
  return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::RepeatMillis(int64_t rate) {
  repeatRate = rate;
  return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::RepeatSeconds(int64_t rate) {
  return RepeatMillis(rate * 1000);
}
NativeNotifications::Builder& NativeNotifications::Builder::RepeatDays(int64_t days) {
  return RepeatMillis(days * kMsPerDay);
}
NativeNotifications::Builder& NativeNotifications::Builder::OpenIntent(std::string info) {
  intentInfo = std::move(info);
  return *this;
}
// Kept as 0 or 1 because FromJson accepts integers for this field and would refuse a JSON boolean.
NativeNotifications::Builder& NativeNotifications::Builder::Sound(bool enabled) {
  sound = enabled ? 1 : 0;
  return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::VisibleIcon(bool isVisible) {
  visibleIcon = isVisible ? 1 : 0;
  return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::OpenUrl(std::string address) {
  url = std::move(address);
  return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::StyleType(std::string name) {
  styleName = std::move(name);
  return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::Background(std::string resName) {
  backgroundName = std::move(resName);
  return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::SmallIcon(std::string name) {
  smallIconName = std::move(name);
  return *this;
}

// Checks the fields and hands the notification over; the result tells whether the platform took
// it. It may change the Builder itself, filling in the id or resetting the repeat rate, so a
// caller can read the final id afterwards.
bool NativeNotifications::Builder::Build() {
  // Zero stands for a target time that was not set. It is refused, while a time in the past is
  // accepted with a warning.
  if (targetTime == 0) {
    eng::log::Error("NativeNotifications: Unable to build a notification without target time.");
    return false;
  }
  // An id of -1 asks for a random one.
  if (id == -1) id = RandomId();
  if (repeatRate < 0) {
    eng::log::Warning("NativeNotifications: notification " + std::to_string(id) +
                      " has a negative repeat rate; it is shown once");
    // A negative rate must not reach the schedule: FromJson rejects such a record, so the entry
    // would be lost at the next load.
    repeatRate = 0;
  }
  if (targetTime < NowMillis())
    eng::log::Warning("NativeNotifications: notification " + std::to_string(id) +
                      " has a target time in the past (" + std::to_string(targetTime) +
                      "); it is shown at once");
  const bool taken = InitNotification(*this);
  if (eng::Application::isDevelopmentBuild())
    eng::log::Info("Build NativeNotification Id: " + std::to_string(id) + "\nMsg: " + title +
                   " | " + message + "\nTime: " + std::to_string(targetTime) +
                   " Repeat: " + std::to_string(repeatRate) + "\nStyle: " + styleName +
                   "\nBackground: " + backgroundName + "\nSmall Icon: " + smallIconName +
                   "\nIcon: " + std::to_string(visibleIcon) + "\nTarget URL: " + url);
  return taken;
}

// The keys must match those in FromJson. A renamed key would not be an error there: the field
// would silently keep its default.
nlohmann::ordered_json NativeNotifications::Builder::ToJson() const {
  return {{"id", id},
          {"title", title},
          {"message", message},
          {"targetTime", targetTime},
          {"repeatRate", repeatRate},
          {"intentInfo", intentInfo},
          {"sound", sound},
          {"visibleIcon", visibleIcon},
          {"url", url},
          {"backgroundName", backgroundName},
          {"smallIconName", smallIconName},
          {"styleName", styleName}};
}

std::string NativeNotifications::Builder::ToJsonText() const {
  // Texts that are not UTF-8 are replaced, not thrown on: they come from tables and users.
  return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Reads one record, or gives nothing when it cannot be used. A missing key leaves the Builder's
// default, but a value of the wrong type rejects the whole record, as does a target time that is
// not positive or a negative repeat rate. Unknown keys are ignored.
std::optional<NativeNotifications::Builder> NativeNotifications::Builder::FromJson(
    const nlohmann::json& v) {
  if (!v.is_object()) return std::nullopt;
  Builder b;
  // Copies one key into a field and picks the type check from the field's own type, so text fields
  // need strings and the others need integers; 5.0 is refused. The check comes before get, which
  // throws on a type it cannot convert.
  auto take = [&](const char* key, auto& field) {
    auto it = v.find(key);
    if (it == v.end()) return true;
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, std::string>) {
      if (!it->is_string()) return false;
    } else {
      if (!it->is_number_integer()) return false;
    }
    field = it->get<T>();
    return true;
  };
  const bool ok = take("id", b.id) && take("title", b.title) && take("message", b.message) &&
                  take("targetTime", b.targetTime) && take("repeatRate", b.repeatRate) &&
                  take("intentInfo", b.intentInfo) && take("sound", b.sound) &&
                  take("visibleIcon", b.visibleIcon) && take("url", b.url) &&
                  take("backgroundName", b.backgroundName) &&
                  take("smallIconName", b.smallIconName) && take("styleName", b.styleName);
  if (!ok || b.targetTime <= 0 || b.repeatRate < 0) return std::nullopt;
  return b;
}

// ---- Facade ----

INativeNotification& NativeNotifications::instance() {
  State& s = S();
  // Made once, on first use, so changing the desktop setting later does not swap the
  // implementation.
  if (!s.instance) {
    if (eng::Application::isAndroid()) {
      s.instance = std::make_unique<AndroidNotification>();
    } else if (TeskSettings::settings().desktop_notifications) {
      auto desktop = std::make_unique<DesktopNotification>(
          eng::Paths::persistentDataPath() + "/" + std::string(DesktopNotification::file_name));
      // Taken before the move below. Moving a unique_ptr does not move the object, so this pointer
      // and the one given to the engine stay valid.
      s.desktop = desktop.get();
      // Registration as an engine system is what gets FrameStart called; without it entries would
      // be stored but not posted.
      eng::Engine::AddSystem(desktop.get());
      s.instance = std::move(desktop);
    } else {
      s.instance = std::make_unique<NotSupportedNotification>();
    }
  }
  return *s.instance;
}

// Tests the same conditions as instance() but does not create it, so asking does not load the
// schedule.
bool NativeNotifications::isSupported() {
  return eng::Application::isAndroid() || TeskSettings::settings().desktop_notifications;
}

// instance() has to run first, since it is what sets the desktop pointer read on the next line.
std::string_view NativeNotifications::platformName() {
  INativeNotification& i = instance();
  if (S().desktop) return "desktop";
  return dynamic_cast<AndroidNotification*>(&i) ? "android" : "none";
}

// The copy in handed_over is dropped too, so the dump does not list a cancelled notification.
void NativeNotifications::CancelById(int id) {
  instance().CancelById(id);
  std::erase_if(S().handed_over, [&](const Builder& b) { return b.id == id; });
}
void NativeNotifications::CancelAllNotifications() {
  instance().CancelAllNotifications();
  S().handed_over.clear();
}
void NativeNotifications::RestorePausedNotifications() { instance().RestorePausedNotifications(); }
std::string NativeNotifications::GetLaunchIntent() { return instance().GetLaunchIntent(); }
std::string NativeNotifications::GetAllNotifications() { return instance().GetAllNotifications(); }
void NativeNotifications::CancelObsoleteNotifications() {
  instance().CancelObsoleteNotifications();
}

// The platform decides first; a refused notification leaves no trace in handed_over. The desktop
// keeps its own list, so no copy is made for it.
bool NativeNotifications::InitNotification(const Builder& builder) {
  if (!instance().InitNotification(builder)) return false;
  State& s = S();
  if (!s.desktop) {
    // One record per id: a later notification takes the place of an earlier one with the same id.
    std::erase_if(s.handed_over, [&](const Builder& b) { return b.id == builder.id; });
    s.handed_over.push_back(builder);
  }
  return true;
}

bool NativeNotifications::Notify(std::string title, std::string message, int64_t delay,
                                 int64_t repeatRate, std::string intentInfo, bool sound,
                                 bool vibrate, std::string url, std::string backgroundName) {
  (void)vibrate;
  // The constructor draws a random id, and this call does not return it. A caller that wants to
  // cancel the notification by id later uses a Builder instead.
  Builder b(std::move(title), std::move(message));
  b.DelayMillis(delay).RepeatMillis(repeatRate).OpenIntent(std::move(intentInfo)).Sound(sound);
  b.OpenUrl(std::move(url));
  // An empty name leaves the Builder's own default background in place.
  if (!backgroundName.empty()) b.Background(std::move(backgroundName));
  return b.Build();
}

int64_t NativeNotifications::NowMillis() {
  return (eng::Clock::UtcNow().ticks - EpochTicks()) / kTicksPerMs;
}

int64_t NativeNotifications::ToEpochMillis(const eng::DateTime& local) {
  return LocalTicksToEpochMillis(eng::Clock::ToTicks(local.year, local.month, local.day, local.hour,
                                                     local.minute, local.second,
                                                     local.millisecond));
}

// Ids can repeat between calls, and a notification with a known id replaces the earlier one. A
// caller that must keep, replace or cancel a particular notification sets its own id.
int32_t NativeNotifications::RandomId() { return eng::Random::Range(50, 1500); }

// Repeated calls do nothing, so the dump part is added once. Creating the instance here loads the
// desktop schedule, so entries due from an earlier run are posted even when nothing else uses
// notifications.
void NativeNotifications::Start() {
  State& s = S();
  if (s.started) return;
  s.started = true;
  instance();
  AddFrameworkDumpPart("notifications", &NativeNotifications::DumpState);
}

}  // namespace Tesk
