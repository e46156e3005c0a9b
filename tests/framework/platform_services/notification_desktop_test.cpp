// Local notifications on the desktop: the schedule file and the posts to a fake notification
// service on a private session bus.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/paths.h"
#include "framework/core/tesk_settings.h"
#include "framework/platform_services/notification_menu.h"
#include "framework/platform_services/notifications.h"
#include "notification_service_fake.h"
#include "platform_services_fixture.h"

namespace {

using Tesk::NativeNotifications;
using Builder = NativeNotifications::Builder;

// The suite shares one private bus, while each test gets a fake service of its own on it. The
// environment variable points at that bus for the length of a test and is put back afterwards.
class NotificationDesktopTest : public test::PlatformServicesTest {
 protected:
  static void SetUpTestSuite() {
    // The process id in the folder name keeps test processes running side by side from sharing a
    // config file and socket folder.
    bus_ = test::PrivateSessionBus::Start(std::filesystem::temp_directory_path() /
                                          ("fieldshot-bus-" + std::to_string(::getpid())));
  }
  static void TearDownTestSuite() { bus_.reset(); }

  void SetUp() override {
    if (!bus_) GTEST_SKIP() << "dbus-daemon is missing or does not start: no private bus";
    // Copied into a string, since the setenv below may invalidate the pointer that getenv
    // returned.
    if (const char* own = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_address_ = own;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().c_str(), 1);
    // The service must own its name before the base SetUp, so that a post made by the program
    // finds somebody to answer it.
    service_ = std::make_unique<test::FakeNotificationService>(bus_->address());
    ASSERT_TRUE(service_->running());
    PlatformServicesTest::SetUp();
  }
  void TearDown() override {
    // TearDown runs even after a skip in SetUp, and then there is nothing to undo.
    if (!bus_) return;
    // The reverse order of SetUp: the service and the bus address are still there while the base
    // is torn down.
    PlatformServicesTest::TearDown();
    service_.reset();
    if (saved_address_)
      setenv("DBUS_SESSION_BUS_ADDRESS", saved_address_->c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void Started() override {
    PlatformServicesTest::Started();
    // Read from the member at each start, so a test that changes clock before NextRun begins the
    // next run at the new time.
    eng::Clock::SetLocalStart(*eng::Clock::Parse(clock));
    Tesk::TeskSettings::settings().desktop_notifications = true;
    NativeNotifications::Start();
  }

  // Frames until `done`, giving the bus's thread time between them.
  bool Until(const std::function<bool()>& done) {
    // Gives up after 1000 frames, which with the sleeps is about a second of real time or more.
    return FramesUntil(done, 1000,
                       [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
  }
  // Moves the time within the present run, whereas setting clock takes effect at the next start.
  void JumpTo(const char* local) { eng::Clock::SetLocalStart(*eng::Clock::Parse(local)); }
  std::string SchedulePath() const {
    return eng::Paths::persistentDataPath() + "/notifications.json";
  }
  // Reads the file rather than the program's own list, so it shows what the next run would find.
  // The parse throws when the file is missing or broken, and the notifications key has to be
  // there.
  nlohmann::json StoredIds() const {
    std::ifstream in(SchedulePath());
    nlohmann::json ids = nlohmann::json::array();
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& n : doc["notifications"]) ids.push_back(n["id"]);
    return ids;
  }
  // Times count from the present clock: At(2, 600000) at 10:00 is due at 10:10. A repeat of 0
  // means it comes once.
  static Builder At(int id, int64_t delay_ms, int64_t repeat = 0) {
    Builder b("Title " + std::to_string(id), "Message");
    b.id = id;
    return b.DelayMillis(delay_ms).RepeatMillis(repeat);
  }

  std::string clock = "2026-12-30T10:00";
  std::unique_ptr<test::FakeNotificationService> service_;
  // Without a value the variable was not set before the test, and TearDown removes it again
  // instead of leaving it blank.
  std::optional<std::string> saved_address_;
  static inline std::unique_ptr<test::PrivateSessionBus> bus_;
};

TEST_F(NotificationDesktopTest, TestPushIsPostedWhenDue) {
  EXPECT_EQ(NativeNotifications::platformName(), "desktop");
  ASSERT_TRUE(Tesk::ScheduleTestPush());
  EXPECT_EQ(StoredIds(), nlohmann::json({10020}));
  std::string line;
  Tesk::ScheduledNotificationsLine(line);
  EXPECT_EQ(line,
            "Notifications: Id: 10020 Time: 2026-12-30T10:00:10 Repeat: 0 Msg: Test Title | "
            "Test message\n");
  EXPECT_EQ(NativeNotifications::DumpState()["scheduled"][0]["id"], 10020);

  // One second before the due time of 10:00:10 nothing may be posted; the second jump goes one
  // second past it.
  JumpTo("2026-12-30T10:00:09");
  Frames(5);
  EXPECT_EQ(service_->calls(), 0);
  JumpTo("2026-12-30T10:00:11");
  // The reply comes from the service's thread, so the test waits for the entry to leave the
  // schedule before it looks at what was shown.
  ASSERT_TRUE(Until([&] { return NativeNotifications::GetAllNotifications().empty(); }));
  ASSERT_EQ(service_->shown().size(), 1u);
  EXPECT_EQ(service_->shown()[0].app_name, "Fieldshot");
  EXPECT_EQ(service_->shown()[0].summary, "Test Title");
  EXPECT_EQ(service_->shown()[0].body, "Test message");
  EXPECT_EQ(StoredIds(), nlohmann::json::array());
  EXPECT_EQ(Logged(eng::log::Level::Info, "NativeNotifications: posted notification 10020"), 1);
}

TEST_F(NotificationDesktopTest, WhatFellDueWhileNotRunningIsPostedAtTheNextStart) {
  const int64_t day = 86400000;
  ASSERT_TRUE(At(1, 600000).Build());
  ASSERT_TRUE(At(2, 600000, day).Build());
  ASSERT_TRUE(At(3, 5 * 3600000).Build());
  // Worked out before the clock moves on, because At counts from the present time.
  const int64_t repeat_first = At(2, 600000).targetTime;

  clock = "2026-12-31T12:00";  // a day and two hours later
  NextRun();
  ASSERT_TRUE(Until([&] { return service_->shown().size() == 3; }));
  // The fake records a post before it replies, so three shown ones do not yet mean that the file
  // has been rewritten.
  ASSERT_TRUE(Until([&] { return StoredIds().size() == 1; }));
  // The repeating one was due at 10:10 on the 30th and again on the 31st, both past at 12:00, so
  // its next time is two days after the first.
  EXPECT_EQ(StoredIds(), nlohmann::json({2}));
  // The repeating one moves to its next time ahead, missed repeats not posted one by one.
  EXPECT_EQ(NativeNotifications::DumpState()["scheduled"][0]["targetTime"], repeat_first + 2 * day);
  // Further frames would bring out a second post of the same entries.
  Frames(20);
  EXPECT_EQ(service_->calls(), 3);
}

TEST_F(NotificationDesktopTest, AnAbsentOrRefusingServiceLosesNothing) {
  struct Case {
    const char* name;
    bool unset_bus;
    bool refuse;
    const char* why;
  } cases[] = {{"no bus", true, false, "DBUS_SESSION_BUS_ADDRESS is not set"},
               {"refusing", false, true, "refused by test"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Unset after the run has started, and the warning still has to name it, so the address is
    // looked up no earlier than the post.
    if (c.unset_bus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    service_->set_refuse(c.refuse);
    ASSERT_TRUE(At(5, 1000).Build());
    JumpTo("2026-12-30T10:00:02");
    const std::string line = "did not take notification 5";
    ASSERT_TRUE(Until([&] { return Logged(eng::log::Level::Warning, line) == 1; }));
    EXPECT_NE(Logged(eng::log::Level::Warning, c.why), 0);
    Frames(20);  // not tried again in this run
    // A refusal reaches the service once; without a bus address nothing arrives there.
    EXPECT_EQ(service_->calls(), c.refuse ? 1 : 0);
    EXPECT_EQ(StoredIds(), nlohmann::json({5}));

    setenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().c_str(), 1);
    service_->set_refuse(false);
    NextRun();
    ASSERT_TRUE(Until([&] { return StoredIds().empty(); }));
    // The fake does not record refused calls as shown, so this one is the post made by the new run
    // from the stored entry.
    EXPECT_EQ(service_->shown().size(), 1u);
    service_.reset();  // the name is free for the next one
    // A new fake begins with no calls and nothing shown, which the counts in the next case rely
    // on.
    service_ = std::make_unique<test::FakeNotificationService>(bus_->address());
    ASSERT_TRUE(service_->running());
    // The next case again waits for exactly one warning about notification 5, so the old one must
    // not be counted.
    lines.clear();
    NextRun();
  }
}

TEST_F(NotificationDesktopTest, AServiceThatNeverAnswersHoldsUpNeitherFramesNorTheEnd) {
  service_->set_silent(true);
  ASSERT_TRUE(At(6, 1000).Build());
  JumpTo("2026-12-30T10:00:02");
  ASSERT_TRUE(Until([&] { return service_->calls() == 1; }));
  Frames(10);
  const auto before = std::chrono::steady_clock::now();
  // Ends the run while the call is still unanswered. Waiting for the call to time out here would
  // break the bound below.
  NextRun();
  // Far below the call's own timeout of 5 s.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
  // Without an answer the entry does not count as posted and stays in the file for a later run.
  EXPECT_EQ(StoredIds(), nlohmann::json({6}));
}

TEST_F(NotificationDesktopTest, AnUnreadableScheduleIsSetAside) {
  { std::ofstream(SchedulePath()) << "{\"notifications\": [1, "; }
  NextRun();
  EXPECT_EQ(Logged(eng::log::Level::Warning, "could not be read"), 1);
  EXPECT_TRUE(std::filesystem::exists(SchedulePath() + ".bad"));
  EXPECT_EQ(NativeNotifications::DumpState()["scheduled"], nlohmann::json::array());

  { std::ofstream(SchedulePath()) << R"({"notifications": [{"id": 4, "targetTime": 1}, 3]})"; }
  // Notification 4 is due one millisecond after the epoch, long past, so it is posted at once. The
  // bare 3 is not an object and is dropped alone, without costing its neighbour.
  NextRun();
  EXPECT_EQ(Logged(eng::log::Level::Warning, "is left out: 3"), 1);
  ASSERT_TRUE(Until([&] { return service_->shown().size() == 1; }));
}

}  // namespace
