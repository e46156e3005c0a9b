/*
 * Drives the update check through a scripted native backend and watches whether the switch from
 * InitScene to the game scene is held or released. A test queues the check first and the scene
 * switch second. The loadable that InAppUpdate hands out is both what the scene loader waits on
 * and what the tests read for progress, bytes and completion. Answers come either from the
 * scripted table when the check is called or later by hand through the listener interface. Time
 * passes in frames, so a wait in seconds is turned into a frame count first.
 */
#include "framework/platform_services/in_app_update.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/fake_native_backend.h"
#include "framework/scenes/scenes_fixture.h"

namespace {

using eng::NativeBridge::FakeNativeBackend;
using Tesk::SceneManagement::LoadableObject;
using Tesk::Services::InAppUpdate;
using Tesk::Services::InAppUpdateLoadable;
using UpdateEntry = FakeNativeBackend::Entry;
using scenes_test::SceneLoaderBase;

const std::string kUpdateBridge(InAppUpdate::bridge_class);
const std::string kUpdateListener(InAppUpdate::listener_interface);
constexpr int64_t kMegabyte = 1024 * 1024;

// The start-up as the program runs it: the check queued before the switch out of InitScene.
struct InAppUpdateTest : scenes_test::ScenesTest {
  // InitScene has to be active before the check is queued, so that finding it still active later
  // shows the switch is being held.
  void Started() override {
    ScenesTest::Started();
    Duration(0);
    Load("InitScene");
    Frames(2);
  }
  // The platform and the backend have to be in place before Init, because off Android the check is
  // finished at once without a native call.
  void StartOnAndroid(FakeNativeBackend* device) {
    eng::Application::SetPlatform(eng::RuntimePlatform::Android);
    eng::NativeBridge::SetBackend(device);
    Start();
  }
  void Start() {
    InAppUpdate::Init();
    SceneLoaderBase::SwitchToScene("game");
  }
  // The scene name alone is not enough: the loader must also have finished, both within
  // max_frames.
  bool ReachesGame(int max_frames = 20) {
    return FramesUntil([this] { return Active() == "game" && !SceneLoaderBase::IsLoadingLevel(); },
                       max_frames);
  }
  // A frame is 0.02 s, so 10 s gives 500 + 1 = 501 frames. The extra frame carries the wait past
  // the bound when the division lands right on it or the cast cuts it down.
  static int FramesOf(float seconds) { return int(seconds / 0.02f) + 1; }
  int Problems() const {
    return Logged(eng::log::Level::Error, "") + Logged(eng::log::Level::Exception, "");
  }
};

TEST_F(InAppUpdateTest, OffAndroidTheCheckIsSkippedAtOnceWithNothingLogged) {
  Start();
  ASSERT_NE(InAppUpdate::loadable(), nullptr);
  EXPECT_TRUE(InAppUpdate::loadable()->isDone());
  EXPECT_TRUE(SceneLoaderBase::loadables().empty()) << "the start waits for nothing";
  EXPECT_TRUE(ReachesGame());
  EXPECT_EQ(Problems(), 0);
}

TEST_F(InAppUpdateTest, ASkippedOrImpossibleCheckReleasesTheStart) {
  const struct {
    const char* name;
    std::vector<UpdateEntry> table;
    const char* exception;
  } cases[] = {
      {"skipped",
       {UpdateEntry::Fires(kUpdateBridge, "check", {{"onSkippedAppUpdate", {}}}, true)},
       ""},
      {"plugin missing", {}, "Check app version"},
      {"check throws", {UpdateEntry::Throws(kUpdateBridge, "check")}, "java.lang.RuntimeException"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NextRun();
    FakeNativeBackend device(c.table);
    StartOnAndroid(&device);
    ASSERT_EQ(SceneLoaderBase::loadables().size(), 1u);
    EXPECT_EQ(SceneLoaderBase::loadables().front()->identifier(), "Update application version");
    EXPECT_TRUE(ReachesGame());
    // The single call is expected in all three cases, also where the table has no entry for it, so
    // a failed check is not tried again.
    EXPECT_EQ(device.calls(),
              std::vector<std::string>{kUpdateBridge + ".check(" + kUpdateListener + ")"});
    // A case that names an exception wants it logged exactly once; the others allow no error or
    // exception.
    if (*c.exception) {
      EXPECT_EQ(Logged(eng::log::Level::Exception, c.exception), 1);
    } else {
      EXPECT_EQ(Problems(), 0);
    }
  }
}

TEST_F(InAppUpdateTest, ADownloadHoldsTheStartWithItsBytesUntilItsProgressStops) {
  FakeNativeBackend device({UpdateEntry::Fires(kUpdateBridge, "check",
                                               {{"onBeginLoadAppUpdate", {4 * kMegabyte}}}, true)});
  StartOnAndroid(&device);
  std::shared_ptr<InAppUpdateLoadable> update = InAppUpdate::loadable();
  Frames(5);
  EXPECT_EQ(update->totalBytes(), 4 * kMegabyte);
  EXPECT_EQ(update->progress(), 0);
  // Progress keeps it waiting past the bound for a check with no answer.
  for (int64_t loaded = 1; loaded <= 3; ++loaded) {
    device.Fire(kUpdateListener, "onLoadProgressAppUpdated", {loaded * kMegabyte}, true);
    // Three waits of 501 frames make about 30 s, yet each gap stays below the 20 s allowed between
    // two progress reports.
    Frames(FramesOf(InAppUpdateLoadable::answer_seconds));
    EXPECT_FLOAT_EQ(update->progress(), float(loaded) / 4);
    EXPECT_EQ(update->GetProgressBytesString(),
              LoadableObject::BytesToString(loaded * kMegabyte, 4 * kMegabyte));
    EXPECT_EQ(Active(), "InitScene");
  }
  EXPECT_FALSE(update->isDone());
  // The last report is already 10 s old here, so the 20 s run out about halfway through the 1001
  // frames allowed.
  ASSERT_TRUE(ReachesGame(FramesOf(InAppUpdateLoadable::progress_seconds)));
  EXPECT_EQ(Logged(eng::log::Level::Error, "Check app version: no download progress in 20 s"), 1);
}

TEST_F(InAppUpdateTest, ATotalOfZeroGivesNoProgressAndNoText) {
  FakeNativeBackend device({UpdateEntry::Fires(
      kUpdateBridge, "check",
      {{"onBeginLoadAppUpdate", {int64_t{0}}}, {"onLoadProgressAppUpdated", {int64_t{500}}}})});
  StartOnAndroid(&device);
  Frames(3);
  std::shared_ptr<InAppUpdateLoadable> update = InAppUpdate::loadable();
  EXPECT_EQ(update->progress(), 0);
  EXPECT_EQ(update->GetProgressBytesString(), "");
  EXPECT_FALSE(update->isDone());
}

TEST_F(InAppUpdateTest, ACheckThatNeverAnswersIsGivenUpAndALateAnswerChangesNothing) {
  // The call is accepted but fires nothing, which leaves the time bound as the way out.
  FakeNativeBackend device({UpdateEntry::Returns(kUpdateBridge, "check")});
  StartOnAndroid(&device);
  // 491 frames are about 9.8 s, just short of the bound. The 20 frames that ReachesGame allows by
  // default then carry the run past it.
  Frames(FramesOf(InAppUpdateLoadable::answer_seconds) - 10);
  EXPECT_EQ(Active(), "InitScene");
  ASSERT_TRUE(ReachesGame());
  EXPECT_EQ(Logged(eng::log::Level::Error, "Check app version: no answer in 10 s"), 1);
  // A download announced after the check was given up must not set the finished loadable waiting
  // again.
  device.Fire(kUpdateListener, "onBeginLoadAppUpdate", {kMegabyte}, true);
  Frames(2);
  EXPECT_TRUE(InAppUpdate::loadable()->isDone());
}

}  // namespace
