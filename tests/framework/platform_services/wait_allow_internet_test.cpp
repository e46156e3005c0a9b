/*
 * Steps the wait for an allowed network by hand, one MoveNext a frame, and checks when it ends and
 * which message it shows meanwhile. The tests set the network through a global that the
 * reachability source reads, and the WiFi-only choice through the handler's stored flag. A wait
 * that is not over at its first step shows its message from the second, which is why many tests
 * begin with two steps. From there the wait ends by a change of network, an answer in the dialog,
 * a predicate or the time limit.
 */
#include "framework/platform_services/wait_allow_internet.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/paths.h"
#include "engine/ui/toggle.h"
#include "framework/localization/languages.h"
#include "platform_services_fixture.h"

namespace {

using eng::NetworkReachability;
using Tesk::NetworkReachabilityHandler;
using Tesk::WaitAllowInternet;
using Tesk::WarningPanel;

// The reachability source reads this at each call, so a test can change the network in the middle
// of a wait. It outlives a single test, so Started sets it back.
NetworkReachability g_network = NetworkReachability::NotReachable;

struct WaitAllowInternetTest : test::PlatformServicesTest {
  void Started() override {
    PlatformServicesTest::Started();
    eng::Paths::SetAssetsPath(FIELDSHOT_SOURCE_ASSETS);  // the shipped text table
    g_network = NetworkReachability::NotReachable;
    WaitAllowInternet::SetReachabilitySource([] { return g_network; });
  }
  // The language override is static state and would otherwise carry over into later tests.
  void TearDown() override {
    Languages::SetDeviceLanguageOverride(std::nullopt);
    PlatformServicesTest::TearDown();
  }
  // Steps the wait once a frame, as a routine waiting on it would; whether it still waits.
  bool Step(int frames = 1) {
    bool waiting = true;
    // Stops at the first MoveNext that returns false, so a finished wait is not stepped again. The
    // frame after that last step still runs, which lets the closing of the message take effect.
    for (int i = 0; i < frames && waiting; ++i) {
      waiting = wait->MoveNext();
      Frames(1);
    }
    return waiting;
  }
  std::shared_ptr<WaitAllowInternet> wait = NetworkReachabilityHandler::WaitAllowLoading();
};

TEST_F(WaitAllowInternetTest, AnAllowedNetworkEndsTheWaitAtOnce) {
  const struct {
    NetworkReachability network;
    bool wifi_only;
    bool waits;
  } cases[] = {
      {NetworkReachability::ReachableViaLocalAreaNetwork, false, false},
      {NetworkReachability::ReachableViaLocalAreaNetwork, true, false},
      {NetworkReachability::ReachableViaCarrierDataNetwork, false, false},
      {NetworkReachability::ReachableViaCarrierDataNetwork, true, true},
      {NetworkReachability::NotReachable, false, true},
  };
  // WiFi-only matters just on carrier data: the fourth row waits where the third does not. No
  // network at all waits even with the flag off.
  for (const auto& c : cases) {
    g_network = c.network;
    NetworkReachabilityHandler::SetUseWiFiOnly(c.wifi_only);
    // A new wait for each row, since one that has ended or already taken a step would not show
    // what a first step does.
    auto fresh = NetworkReachabilityHandler::WaitAllowLoading();
    EXPECT_EQ(fresh->MoveNext(), c.waits) << int(c.network) << " " << c.wifi_only;
    EXPECT_EQ(WarningPanel::current(), nullptr) << "the message waits for the next step";
  }
}

TEST_F(WaitAllowInternetTest, WiFiOnlyOnCarrierDataAsksAndTheAnswerDecides) {
  g_network = NetworkReachability::ReachableViaCarrierDataNetwork;
  NetworkReachabilityHandler::SetUseWiFiOnly(true);
  // The first step only finds that it must wait; the second brings up the question.
  ASSERT_TRUE(Step(2));
  WarningPanel* question = wait->panel();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->warning_text->text, "Recommended to use WiFi only");
  eng::Toggle* toggle = wait->wifiOnlyToggle();
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isOn());

  // Accepted with the toggle on: it holds on, now with the waiting message.
  TapOn(question->accept_button.get());
  // Accepting stores the toggle's state, here still on, so carrier data stays barred and the wait
  // goes on.
  EXPECT_TRUE(NetworkReachabilityHandler::isUseWiFiOnly());
  ASSERT_TRUE(Step(2));
  ASSERT_NE(wait->panel(), nullptr);
  EXPECT_EQ(wait->panel()->warning_text->text, "Waiting for network connection");
  // The toggle belongs to the question only; the waiting message has none.
  EXPECT_EQ(wait->wifiOnlyToggle(), nullptr);
  g_network = NetworkReachability::ReachableViaLocalAreaNetwork;
  EXPECT_FALSE(Step(1));
  EXPECT_EQ(wait->panel(), nullptr);

  // Asked again, switched off and accepted: carrier data is allowed from now on.
  g_network = NetworkReachability::ReachableViaCarrierDataNetwork;
  wait = NetworkReachabilityHandler::WaitAllowLoading();
  ASSERT_TRUE(Step(2));
  // Switching the toggle does not end the wait by itself; the flag is checked after the accept
  // button is tapped.
  wait->wifiOnlyToggle()->set_isOn(false);
  TapOn(wait->panel()->accept_button.get());
  EXPECT_FALSE(NetworkReachabilityHandler::isUseWiFiOnly());
  EXPECT_FALSE(Step(1));

  // Cancel also allows it.
  NetworkReachabilityHandler::SetUseWiFiOnly(true);
  wait = NetworkReachabilityHandler::WaitAllowLoading();
  ASSERT_TRUE(Step(2));
  // The toggle is left on here, yet cancelling clears the flag all the same.
  TapOn(wait->panel()->cancel_button.get());
  EXPECT_FALSE(NetworkReachabilityHandler::isUseWiFiOnly());
  EXPECT_FALSE(Step(1));
}

TEST_F(WaitAllowInternetTest, TheWaitingMessageFollowsTheLanguage) {
  const struct {
    const char* language;
    const char* text;
  } cases[] = {{"Russian", "Ожидание сетевого подключения"},
               {"English", "Waiting for network connection"},
               {"German", "Warten auf Netzwerkverbindung"},
               {"Taiwanese", "正在等待網路連線"}};
  // The override is set before the wait is made, so each message is built in the row's language.
  for (const auto& c : cases) {
    Languages::SetDeviceLanguageOverride(c.language);
    wait = NetworkReachabilityHandler::WaitAllowLoading();
    ASSERT_TRUE(Step(2));
    ASSERT_NE(wait->panel(), nullptr) << c.language;
    EXPECT_EQ(wait->panel()->warning_text->text, c.text);
    EXPECT_TRUE(wait->panel()->endlessProgressRunning());
    wait.reset();  // a routine stopped midway takes its message with it
    // Gives the message 40 frames to go away, so that the next language starts with no panel left
    // over.
    Frames(40);
    EXPECT_EQ(WarningPanel::current(), nullptr) << c.language;
  }
}

TEST_F(WaitAllowInternetTest, PredicatesEndOrHideAndTheWaitIsBounded) {
  // Both predicates read these locals by reference, so changing a local steers the running wait.
  bool still_wait = true, display = false;
  wait = NetworkReachabilityHandler::WaitAllowLoading([&] { return still_wait; },
                                                      [&] { return display; });
  // Three steps, one more than a message normally needs, so the missing panel is due to the
  // display predicate and not to timing.
  ASSERT_TRUE(Step(3));
  EXPECT_EQ(wait->panel(), nullptr) << "no dialog wanted";
  display = true;
  ASSERT_TRUE(Step(1));
  EXPECT_NE(wait->panel(), nullptr);
  still_wait = false;
  EXPECT_FALSE(Step(1));
  EXPECT_EQ(wait->panel(), nullptr);
  // Ending through the predicate is not a timeout, though both make MoveNext return false.
  EXPECT_FALSE(wait->timedOut());

  wait = NetworkReachabilityHandler::WaitAllowLoading();
  // Brackets the limit: the wait must last until five frames before wait_seconds is up and end
  // within the ten steps after that, so a small shift in frame timing does not fail the test.
  EXPECT_TRUE(Step(FramesOf(WaitAllowInternet::wait_seconds) - 5));
  EXPECT_FALSE(Step(10));
  EXPECT_TRUE(wait->timedOut());
  EXPECT_EQ(wait->panel(), nullptr);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "WaitAllowInternet: no allowed network after 30 s"),
            1);
}

}  // namespace
