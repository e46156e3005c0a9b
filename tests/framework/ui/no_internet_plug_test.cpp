/*
 * Checks that a watcher shows its plug object while the application is offline and hides it once
 * the connection is back, and that another component destroys its object after a set amount of
 * game time. The fixture builds the watcher inactive, so a test can arrange network and settings
 * first; activating the watcher then makes it check at once.
 */
#include "framework/ui/no_internet_plug.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "framework/core/tesk_settings.h"
#include "framework/ui/destroy_with_delay.h"
#include "ui_framework_fixture.h"

namespace {

using Tesk::NoInternetPlug;

struct NoInternetPlugTest : test::FrameworkUiTest {
  void SetUp() override {
    FrameworkUiTest::SetUp();
    // The way back online is the machine's own network.
    if (eng::Application::internetReachability() == eng::NetworkReachability::NotReachable)
      GTEST_SKIP() << "this machine has no network interface up";
  }
  void TearDown() override {
    // The offline switch is static and outlives the test, so it is cleared here or the next test
    // would start offline.
    eng::Application::SetOffline(false);
    FrameworkUiTest::TearDown();
  }
  // A plug object, shown to start with, and a disabled watcher of it.
  NoInternetPlug* MakePlug(bool forAssetBundlesOnly) {
    shown = eng::GameObject::Create("Plug");
    auto* holder = eng::GameObject::Create("Watcher");
    // Inactive before the component is added, so that its fields are filled in before the enable
    // step uses them.
    holder->SetActive(false);
    auto* watcher = holder->AddComponent<NoInternetPlug>();
    watcher->plug = shown.get();
    watcher->forAssetBundlesOnly = forAssetBundlesOnly;
    return watcher;
  }
  void Wait(float seconds) {
    // Measured in unscaled time because a test sets the time scale to 0; with game time this loop
    // would then never end.
    float until = eng::Time::unscaledTime() + seconds;
    while (eng::Time::unscaledTime() < until) Frames(1);
  }
  eng::Handle<eng::GameObject> shown;
};

TEST_F(NoInternetPlugTest, ThePlugShowsExactlyWhileOfflineWithinASecondEvenWhenPaused) {
  NoInternetPlug* watcher = MakePlug(false);
  watcher->gameObject()->SetActive(true);
  EXPECT_FALSE(shown->activeSelf());  // checked at once: online
  eng::Time::SetTimeScale(0);
  eng::Application::SetOffline(true);
  Wait(1.1f);
  EXPECT_TRUE(shown->activeSelf());
  eng::Application::SetOffline(false);
  Wait(1.1f);
  EXPECT_FALSE(shown->activeSelf());

  // Disabled, it checks no more.
  watcher->gameObject()->SetActive(false);
  EXPECT_FALSE(watcher->checking());
  eng::Application::SetOffline(true);
  Wait(1.5f);
  EXPECT_FALSE(shown->activeSelf());
  // Enabled while offline, it shows at once.
  watcher->gameObject()->SetActive(true);
  EXPECT_TRUE(shown->activeSelf());
}

TEST_F(NoInternetPlugTest, ForDownloadableContentOnlyItStaysOutWhileThatIsOff) {
  Tesk::TeskSettings::settings().asset_bundle_storage_enabled = false;
  eng::Application::SetOffline(true);
  NoInternetPlug* watcher = MakePlug(true);
  watcher->gameObject()->SetActive(true);
  Wait(1.5f);
  EXPECT_TRUE(shown->activeSelf());  // left as it was: nothing checked
  EXPECT_FALSE(watcher->checking());

  watcher->gameObject()->SetActive(false);
  Tesk::TeskSettings::settings().asset_bundle_storage_enabled = true;
  // Back online with the plug still active from its creation, so only a real check can turn it
  // off.
  eng::Application::SetOffline(false);
  watcher->gameObject()->SetActive(true);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_TRUE(watcher->checking());
}

using DestroyWithDelayTest = test::FrameworkUiTest;

TEST_F(DestroyWithDelayTest, TheObjectGoesItsSecondsOfGameTimeAfterStart) {
  auto* remover = eng::GameObject::Create("Toast")->AddComponent<Tesk::DestroyWithDelay>();
  // A handle turns false once its object is destroyed, which a raw pointer could not show.
  eng::Handle<eng::GameObject> toast = remover->gameObject();
  remover->seconds = 0.5f;
  Frames(40);  // not before it is told to
  ASSERT_TRUE(toast);
  remover->OnStart();
  float start = eng::Time::time();
  while (toast && eng::Time::time() - start < 1) Frames(1);
  EXPECT_FALSE(toast);
  EXPECT_NEAR(eng::Time::time() - start, 0.5f, 0.05f);
}

}  // namespace
