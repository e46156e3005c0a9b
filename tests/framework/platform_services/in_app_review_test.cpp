/*
 * Checks that a review request ends with exactly one callback, whatever the device does. Off
 * Android the store page opens; on Android the native sheet is launched behind a please-wait
 * panel, and its answer, its failure or a time limit closes that. A fake native backend is
 * scripted with what the launch does and records the calls made to it. It has to be in place
 * before Launch.
 */
#include "framework/platform_services/in_app_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform_services_fixture.h"

namespace {

using eng::NativeBridge::FakeNativeBackend;
using Tesk::WarningPanel;
using Tesk::Services::InAppReview;
using ReviewEntry = FakeNativeBackend::Entry;

const std::string kReviewBridge(InAppReview::bridge_class);
// The text under which the fake records the launch call, listener argument included.
const std::string kReviewLaunch =
    kReviewBridge + ".launch(com.vozurovevov.review.AppReviewListener)";

struct InAppReviewTest : test::PlatformServicesTest {
  int calls = 0;
  Tesk::Action Count() {
    return [this] { ++calls; };
  }
};

TEST_F(InAppReviewTest, OffAndroidTheStorePageOpensAndTheCallbackRunsOnTheNextFrame) {
  InAppReview::Launch(Count());
  // The store page opens within the call, but the callback is held back to a later frame.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(StorePagesOpened(), 1);
  EXPECT_EQ(WarningPanel::current(), nullptr);
  Frames(2);
  EXPECT_EQ(calls, 1);
}

// The sheet's answer, or its absence, decides whether the store page opens; either way the
// please-wait panel goes and the callback runs once.
TEST_F(InAppReviewTest, OnAndroidThePanelWaitsForTheSheetsAnswer) {
  // Each row scripts the bridge and tells whether the store page should follow. In "answered
  // twice" the first answer, a failure, decides: the page opens once and the later success changes
  // nothing. An empty script means that the bridge class is not found.
  const struct {
    const char* name;
    std::vector<ReviewEntry> table;
    bool store_page;
    const char* error;  // logged, or empty
  } cases[] = {
      {"complete",
       {ReviewEntry::Fires(kReviewBridge, "launch", {{"onComplete", {}}}, true)},
       false,
       ""},
      {"failed", {ReviewEntry::Fires(kReviewBridge, "launch", {{"onFailed", {}}}, true)}, true, ""},
      {"answered twice",
       {ReviewEntry::Fires(kReviewBridge, "launch", {{"onFailed", {}}, {"onComplete", {}}})},
       true,
       ""},
      {"plugin missing", {}, true, "Launch In-App review failed: class not found"},
      {"sheet throws",
       {ReviewEntry::Throws(kReviewBridge, "launch", "ActivityNotFoundException")},
       true,
       "Launch In-App review failed: ActivityNotFoundException"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device for each case, so the recorded calls hold this launch alone.
    FakeNativeBackend device(c.table);
    RunOnAndroid(&device);
    calls = 0;
    // The number of opened pages adds up over the cases, so only the difference is compared.
    const int pages = StorePagesOpened();
    InAppReview::Launch(Count());
    WarningPanel* panel = WarningPanel::current();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->warning_text->text, "Please wait");
    EXPECT_EQ(calls, 0);
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(panel->disposed());
    EXPECT_EQ(StorePagesOpened() - pages, c.store_page ? 1 : 0);
    // The attempt is recorded even when the class is missing or the launch throws.
    EXPECT_EQ(device.calls(), std::vector<std::string>{kReviewLaunch});
    if (*c.error) {
      EXPECT_EQ(Logged(eng::log::Level::Error, c.error), 1);
    }
    // Runs past the time limit, which would call back a second time if it were still armed after
    // an answer.
    Frames(FramesOf(InAppReview::answer_seconds));
    EXPECT_EQ(calls, 1) << "the bound does not end it again";
    Frames(30);
  }
}

TEST_F(InAppReviewTest, ASheetThatNeverAnswersIsGivenUpAndALateAnswerChangesNothing) {
  // The launch succeeds but fires no event, so only the time limit can end the wait.
  FakeNativeBackend device({ReviewEntry::Returns(kReviewBridge, "launch")});
  RunOnAndroid(&device);
  InAppReview::Launch(Count());
  WarningPanel* panel = WarningPanel::current();
  // Stops five frames short of the limit, where the panel must still be up; the eight frames after
  // it end three past the limit.
  Frames(FramesOf(InAppReview::answer_seconds) - 5);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(panel->disposed());
  Frames(8);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(panel->disposed());
  EXPECT_EQ(Logged(eng::log::Level::Error, "Launch In-App review failed: no answer in 8 s"), 1);
  EXPECT_EQ(StorePagesOpened(), 0) << "the sheet may yet be up";

  // The listener is still reachable, so the late failure does arrive. It must neither call back
  // again nor open the store page.
  EXPECT_TRUE(device.Fire(std::string(InAppReview::listener_interface), "onFailed"));
  Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(StorePagesOpened(), 0);
}

TEST_F(InAppReviewTest, AndroidWithoutANativePlatformFallsBackToTheStorePage) {
  // With no backend at all the launch cannot be tried; this is logged as a warning, and the store
  // page takes over.
  RunOnAndroid(nullptr);
  InAppReview::Launch(Count());
  Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(StorePagesOpened(), 1);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "NativeBridge: no native platform"), 1);
}

}  // namespace
