// Local notifications on Android against a scripted plugin, and where they are not supported.

#include "framework/platform_services/notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/languages.h"
#include "framework/platform_services/notification_builder.h"
#include "framework/platform_services/notification_menu.h"
#include "framework/ui/canvas_constructor.h"
#include "notification_android.h"
#include "platform_services_fixture.h"

namespace {

using Languages::Language;
using Tesk::AndroidNotification;
using Tesk::NativeNotifications;
using Tesk::NotificationBuilder;
using Builder = NativeNotifications::Builder;
using Device = eng::NativeBridge::FakeNativeBackend;
using Entry = Device::Entry;

constexpr const char* kClass = "com.vozurovevov.notification.Notification";
constexpr int64_t kHour = 3600000;
// Read before any fixture points the variable at its own small folder.
const std::string kShippedAssets =
    std::getenv("FIELDSHOT_ASSETS") ? std::getenv("FIELDSHOT_ASSETS") : "assets";

// A plugin that takes every call; `failing` throws instead.
std::vector<Entry> Plugin(const std::string& failing = "") {
  std::vector<Entry> table;
  for (const char* m : {"initNotification", "cancelNotificationById", "cancelAllNotification",
                        "cancelObsoleteNotifications", "restoreNotifications"})
    table.push_back(m == failing ? Entry::Throws(kClass, m) : Entry::Returns(kClass, m));
  // These two return fixed words, so a test can tell an answer from the plugin from the result
  // given when no call is made.
  table.push_back(Entry::Returns(kClass, "getAllSavedNotificationsString", std::string("two")));
  table.push_back(Entry::Returns(kClass, "getLastIntentContent", std::string("opened")));
  return table;
}

// The records handed to the plugin's initNotification, in call order.
std::vector<nlohmann::json> Scheduled(const Device& device) {
  std::vector<nlohmann::json> out;
  // The prefix runs up to and including the quote that opens the record. Cutting two more
  // characters from the end removes the closing quote and bracket, which leaves the bare JSON.
  const std::string prefix = std::string(kClass) + ".initNotification(activity, \"";
  for (const std::string& call : device.calls())
    if (call.rfind(prefix, 0) == 0)
      out.push_back(
          nlohmann::json::parse(call.substr(prefix.size(), call.size() - prefix.size() - 2)));
  return out;
}

struct NotificationsTest : test::PlatformServicesTest {
  // A fixed start time lets the tests compare target times to the millisecond.
  void Started() override {
    PlatformServicesTest::Started();
    // A Wednesday.
    eng::Clock::SetLocalStart(*eng::Clock::Parse("2026-12-30T10:00"));
  }
  // Has a time 60 s ahead and an id of its own, so Build neither warns of a past time nor draws an
  // id.
  Builder Record(int id = 77) {
    Builder b("Title", "Message");
    b.id = id;
    return b.DelaySeconds(60);
  }
  Device device{Plugin()};
};

TEST_F(NotificationsTest, WireFormatKeepsTheFieldsInOrderAndReadsBack) {
  Builder b;
  b.id = 7;
  b.title = "T \"q\"";
  b.message = "M";
  b.targetTime = 1000;
  // Compared as text, because a parsed object would lose the order of the fields. The two switches
  // are written as 1, not as true.
  EXPECT_EQ(
      b.ToJsonText(),
      R"({"id":7,"title":"T \"q\"","message":"M","targetTime":1000,"repeatRate":0,)"
      R"("intentInfo":"","sound":1,"visibleIcon":1,"url":"","backgroundName":"tesk_style_1",)"
      R"("smallIconName":"ic_notify_small_gamepad","styleName":"tesk_notification_default"})");
  // Moves fields away from their defaults, so that one lost on the way through JSON would show in
  // the comparison.
  b.Sound(false).VisibleIcon(false).OpenUrl("https://a.example").StyleType("s").StyleType(4);
  EXPECT_EQ(Builder::FromJson(nlohmann::json::parse(b.ToJsonText())), b);
  // In turn: not an object, a title that is a number, no target time, a negative repeat, and a
  // time given as text.
  for (const char* bad : {R"([1])", R"({"title":5,"targetTime":1})", R"({"title":"x"})",
                          R"({"targetTime":5,"repeatRate":-1})", R"({"targetTime":"5"})"})
    EXPECT_FALSE(Builder::FromJson(nlohmann::json::parse(bad))) << bad;
}

TEST_F(NotificationsTest, TimesAreMillisecondsSinceTheEpoch) {
  // The comparisons are exact, so no frames may run between this reading and the builders below.
  const int64_t now = NativeNotifications::NowMillis();
  EXPECT_EQ(Builder().TargetTime(eng::Clock::LocalNow()).targetTime, now);
  EXPECT_EQ(Builder().DelaySeconds(5).targetTime, now + 5000);
  EXPECT_EQ(Builder().RepeatDays(2).repeatRate, 172800000);
  EXPECT_EQ(Builder().RepeatSeconds(3).repeatRate, 3000);
  // Now is day 3 at 10:00, and results lie one minute after the time asked for: 00:30 on day 4 is
  // 14 h 30 min ahead and comes out as 14 h 31 min. The present weekday means today even when the
  // time has passed, while an earlier weekday falls in the next week.
  struct Case {
    int day, hours, minutes;
    int64_t from_now;
  } cases[] = {
      {3, 0, 0, -10 * kHour + 60000},                 // today, already past
      {3, 12, 0, 2 * kHour + 60000},                  // today, ahead
      {4, 0, 30, 14 * kHour + 31 * 60000},            // tomorrow
      {2, 1, 0, 6 * 24 * kHour - 9 * kHour + 60000},  // Tuesday: six days on
  };
  for (const Case& c : cases)
    EXPECT_EQ(Builder().TargetTime(c.day, c.hours, c.minutes).targetTime - now, c.from_now)
        << c.day << " " << c.hours << ":" << c.minutes;
}

TEST_F(NotificationsTest, BuildChecksTheTimeAndDrawsAnId) {
  RunOnAndroid(&device);
  Builder unset("T", "M");
  EXPECT_FALSE(unset.Build());
  EXPECT_EQ(Logged(eng::log::Level::Error,
                   "NativeNotifications: Unable to build a notification without target time."),
            1);
  // Not even the clearing of obsolete notifications was sent, so the time is checked before the
  // plugin is touched.
  EXPECT_TRUE(device.calls().empty());

  Builder past;
  past.title = "Late";
  // A time in the past is still handed over, with a warning; a missing one is refused.
  past.targetTime = NativeNotifications::NowMillis() - 1000;
  EXPECT_TRUE(past.Build());
  // No id was set, so Build draws one from 50 to 1499 and writes it back to the builder, where the
  // caller can read it for a later cancel.
  EXPECT_GE(past.id, 50);
  EXPECT_LE(past.id, 1499);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "has a target time in the past"), 1);
  ASSERT_EQ(Scheduled(device).size(), 1u);
  EXPECT_EQ(Scheduled(device)[0]["id"], past.id);
}

TEST_F(NotificationsTest, ObsoleteNotificationsAreClearedOnceBeforeTheFirst) {
  RunOnAndroid(&device);
  EXPECT_TRUE(Record(77).Build());
  EXPECT_TRUE(NativeNotifications::Notify("N", "B", 1000, 0, "info"));
  // The first build makes two calls, the clearing and its own; the second adds just one.
  ASSERT_EQ(device.calls().size(), 3u);
  EXPECT_EQ(device.calls()[0], std::string(kClass) + ".cancelObsoleteNotifications(activity)");
  EXPECT_EQ(Scheduled(device)[0]["id"], 77);
  EXPECT_EQ(Scheduled(device)[1]["intentInfo"], "info");
  // The stored key is what keeps the clearing from being repeated.
  EXPECT_EQ(eng::Prefs::GetInt("ObsoleteNotifications"), 1);

  NativeNotifications::CancelById(77);
  EXPECT_EQ(device.calls().back(), std::string(kClass) + ".cancelNotificationById(activity, 77)");
  EXPECT_EQ(NativeNotifications::GetAllNotifications(), "two");
  EXPECT_EQ(NativeNotifications::GetLaunchIntent(), "opened");
  const nlohmann::json dump = NativeNotifications::DumpState();
  EXPECT_EQ(dump["platform"], "android");
  EXPECT_EQ(dump["native_calls_valid"], true);
  // 77 was cancelled, so the program's own list holds just the one from Notify, while the plugin
  // keeps giving its fixed word.
  ASSERT_EQ(dump["scheduled"].size(), 1u);
  EXPECT_EQ(dump["scheduled"][0]["title"], "N");
}

TEST_F(NotificationsTest, AfterAFailedCallNoFurtherCallIsMade) {
  struct Case {
    const char* failing;
    size_t calls;           // made in all, the failed one included
    bool obsolete_cleared;  // its key stored
  } cases[] = {{"cancelObsoleteNotifications", 1, false}, {"initNotification", 2, true}};
  // Prefs outlive NextRun, so the case that stores the key has to come last. The other way round
  // the clearing would be skipped in the second case and could not fail.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    Device failing(Plugin(c.failing));
    RunOnAndroid(&failing);
    EXPECT_FALSE(Record().Build());
    // From here on nothing may reach the plugin: one failed call turns native calls off for the
    // rest of the run.
    NativeNotifications::CancelAllNotifications();
    EXPECT_EQ(NativeNotifications::GetAllNotifications(), "");
    EXPECT_FALSE(Record().Build());
    EXPECT_EQ(failing.calls().size(), c.calls);
    // When the clearing itself fails its key is not stored, so a later run can try it again.
    EXPECT_EQ(eng::Prefs::HasKey("ObsoleteNotifications"), c.obsolete_cleared);
    // The count in the message leaves out the activity: the clearing has 0 arguments and
    // initNotification has 1, the record.
    EXPECT_EQ(
        Logged(eng::log::Level::Error, std::string("NativeNotifications: Exeption in method ") +
                                           c.failing + " with " + (c.calls == 1 ? "0" : "1") +
                                           " args\njava.lang.RuntimeException"),
        1);
    EXPECT_EQ(NativeNotifications::DumpState()["native_calls_valid"], false);
    // The next case needs a new run, in which native calls are allowed again.
    NextRun();
  }
}

TEST_F(NotificationsTest, EverythingDoesNothingWhereNotSupported) {
  EXPECT_FALSE(NativeNotifications::isSupported());
  EXPECT_FALSE(Record().Build());
  NativeNotifications::CancelById(1);
  NativeNotifications::CancelAllNotifications();
  NativeNotifications::RestorePausedNotifications();
  NativeNotifications::CancelObsoleteNotifications();
  EXPECT_EQ(NativeNotifications::GetAllNotifications(), "");
  EXPECT_EQ(NativeNotifications::GetLaunchIntent(), "");
  // Comparing the whole object also shows that there is no native_calls_valid entry here.
  EXPECT_EQ(NativeNotifications::DumpState(),
            nlohmann::json({{"platform", "none"}, {"scheduled", nlohmann::json::array()}}));
}

TEST_F(NotificationsTest, RepeatingOneIsScheduledOncePerInstallOnlyWhenTaken) {
  Builder info;
  info.id = 500;
  // For NotificationBuilder this is minutes after midnight, unlike the epoch milliseconds that the
  // plugin receives.
  info.targetTime = 90;  // 01:30
  info.RepeatDays(1);
  const std::vector<NotificationBuilder::LocalizedNotify> texts = {
      {Language::English, "Hello", "Come back"}};
  const std::string key = "BuildNotify_500";

  // The clearing works on this device and the scheduling throws, so Build gets as far as the
  // plugin and is refused there.
  Device refusing(Plugin("initNotification"));
  RunOnAndroid(&refusing);
  EXPECT_FALSE(NotificationBuilder::Build(info, texts));
  // The key is stored after success alone. Stored earlier, a refused reminder would be lost for
  // good.
  EXPECT_FALSE(eng::Prefs::HasKey(key));

  NextRun();
  RunOnAndroid(&device);
  EXPECT_TRUE(NotificationBuilder::Build(info, texts));
  EXPECT_EQ(eng::Prefs::GetString(key), "1");
  ASSERT_EQ(Scheduled(device).size(), 1u);
  const nlohmann::json sent = Scheduled(device)[0];
  // From 10:00 it is 14 h to midnight and 90 minutes more, so 01:30 tomorrow, 15.5 h ahead.
  EXPECT_EQ(sent["targetTime"], NativeNotifications::NowMillis() + 14 * kHour + 90 * 60000);
  EXPECT_EQ(sent["title"], "Hello");
  EXPECT_EQ(sent["repeatRate"], 86400000);

  NextRun();
  Device again(Plugin());
  RunOnAndroid(&again);
  // The key from the run before stops the build before any native call.
  EXPECT_FALSE(NotificationBuilder::Build(info, texts));
  EXPECT_TRUE(again.calls().empty());
}

TEST_F(NotificationsTest, TextIsTheDeviceLanguagesThenEnglishThenTheFirst) {
  RunOnAndroid(&device);
  using L = Language;
  // The cases follow the order of choice: the device's language wins wherever it stands in the
  // list, then English, then the first entry. An empty list builds nothing.
  struct Case {
    const char* device_language;
    std::vector<NotificationBuilder::LocalizedNotify> texts;
    const char* title;  // null: none is built
  } cases[] = {
      {"German", {{L::English, "en", "m"}, {L::German, "de", "m"}}, "de"},
      {"French", {{L::German, "de", "m"}, {L::English, "en", "m"}}, "en"},
      {"French", {{L::German, "de", "m"}, {L::Russian, "ru", "m"}}, "de"},
      {"French", {}, nullptr},
  };
  // Without a repeat the once per install rule does not apply, so the same id can be built again
  // in each case.
  Builder info;
  info.id = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device_language);
    ASSERT_TRUE(Languages::SetDeviceLanguageOverride(c.device_language));
    // The device is shared by the cases and its calls add up, so a case is judged by what it adds.
    const size_t before = Scheduled(device).size();
    EXPECT_EQ(NotificationBuilder::Build(info, c.texts), c.title != nullptr);
    if (c.title)
      EXPECT_EQ(Scheduled(device).back()["title"], c.title);
    else
      EXPECT_EQ(Scheduled(device).size(), before);
  }
  // Comes from the empty list alone; falling back to another language is not an error.
  EXPECT_EQ(Logged(eng::log::Level::Error, "NotificationBuilder: localized text for not found."),
            1);
  // The override is not tied to the fixture, so it is taken back before other tests run.
  Languages::SetDeviceLanguageOverride(std::nullopt);
}

TEST_F(NotificationsTest, ComponentBuildsThreeGameSecondsAfterItStarts) {
  // The text table is in the full assets, not in the small folder that the fixture points to.
  eng::Paths::SetAssetsPath(kShippedAssets);
  const auto texts =
      NotificationBuilder::FromTextTable("notify_daily_title", "notify_daily_message");
  ASSERT_EQ(texts.size(), 43u);
  EXPECT_EQ(texts[0].lang, Language::English);
  EXPECT_EQ(texts[0].title, "Time to play!");

  RunOnAndroid(&device);
  auto* component = eng::GameObject::Create("Reminder")->AddComponent<NotificationBuilder>();
  // Minutes after midnight again, so 01:00.
  component->info.targetTime = 60;
  component->localizedText = texts;
  // The checks at about 2.9 s and 3.1 s close in on the 3 s delay from both sides.
  Frames(FramesOf(2.9f));
  EXPECT_TRUE(Scheduled(device).empty());
  Frames(FramesOf(0.2f));
  ASSERT_EQ(Scheduled(device).size(), 1u);
  EXPECT_EQ(Scheduled(device)[0]["title"], "Time to play!");

  auto* idle = eng::GameObject::Create("Idle")->AddComponent<NotificationBuilder>();
  // With awakeBuild off the component has to stay quiet, even after 4 s and with texts to choose
  // from.
  idle->awakeBuild = false;
  idle->localizedText = texts;
  Frames(FramesOf(4));
  EXPECT_EQ(Scheduled(device).size(), 1u);
}

TEST_F(NotificationsTest, TestPushSchedulesAndQuits) {
  RunOnAndroid(&device);
  eng::RectTransform* row = Tesk::CanvasConstructor::AddHorizontal(
      &Tesk::CanvasConstructor::CreateSimpleCanvas()->transform());
  Tesk::TestPushButton(&row->transform());
  Frames(1);
  auto* button = row->gameObject()->GetComponentInChildren<eng::Button>();
  ASSERT_NE(button, nullptr);
  // One press does both things: it schedules the push and asks the program to quit.
  button->Press();
  EXPECT_TRUE(eng::Application::quitRequested());
  ASSERT_EQ(Scheduled(device).size(), 1u);
  const nlohmann::json push = Scheduled(device)[0];
  EXPECT_EQ(push["id"], 10020);
  EXPECT_EQ(push["title"], "Test Title");
  EXPECT_EQ(push["message"], "Test message");
  // Due ten seconds after the press; no frames have run since, so the times match exactly.
  EXPECT_EQ(push["targetTime"], NativeNotifications::NowMillis() + 10000);

  std::string info = "Version 1";
  // The line is appended after a break to the text already there. On Android it carries the
  // plugin's own answer unchanged.
  Tesk::ScheduledNotificationsLine(info);
  EXPECT_EQ(info, "Version 1\nNotifications: two\n");
}

}  // namespace
