/*
 * Covers the ad state kept by AdsInterop and the start-up hooks that bring the services up. The ad
 * tests set preferences or flags and compare the resulting kinds, announcements and pause state.
 * The start-up tests follow a fixed order: overrides first, then LoadSettings, then
 * RegisterStartupHooks, then Boot, since each step uses what the one before it left. Their results
 * are read from the live services and from the FrameworkState dump.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/input.h"
#include "engine/core/prefs.h"
#include "framework/core/application_event_agent.h"
#include "framework/core/awake_static.h"
#include "framework/core/pause_manager.h"
#include "framework/core/settings_loader.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/localization_manager.h"
#include "framework/services/ads_interop.h"
#include "framework/services/analytics_cloud_log.h"
#include "framework/services/analytics_engine_log.h"
#include "framework/services/analytics_manager.h"
#include "framework/services/framework_dump.h"
#include "framework/services/startup_hooks.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::ADS::AdTypeFlags;
using Tesk::ADS::Core::AdsInterop;
namespace Prefs = eng::Prefs;
using Level = eng::log::Level;

using Ads = test::EngineTest;

TEST_F(Ads, TheEnabledKindsComeFromThePreferences) {
  // One start of the application: what the preferences hold beforehand and which kinds must come
  // out.
  struct Case {
    const char* what;
    int stored = -1, deprecated = -1;  // -1: no such preference
    AdTypeFlags enabled;
  };
  // The stored number counts only as zero or not: 2 and 4 both read as Everything. The older key
  // has the opposite sense, 1 meaning off, and is consulted only when the current key is absent.
  const Case cases[] = {
      {"fresh install", -1, -1, AdTypeFlags::Everything},
      {"stored kinds read as on", 2, -1, AdTypeFlags::Everything},
      {"stored off", 0, -1, AdTypeFlags::None},
      {"the older switch off", -1, 1, AdTypeFlags::None},
      {"the older switch on", -1, 0, AdTypeFlags::Everything},
      {"the current key wins", 4, 1, AdTypeFlags::Everything},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a key written by the previous case would decide the next one.
    Prefs::DeleteAll();
    if (c.stored >= 0) Prefs::SetInt("typesadsavailable", c.stored);
    if (c.deprecated >= 0) Prefs::SetInt("AdmobDisabled", c.deprecated);
    NextRun();  // the kinds are read from the preferences at the first use
    EXPECT_EQ(AdsInterop::enabledAds(), c.enabled);
    EXPECT_EQ(AdsInterop::supportedAds(), AdTypeFlags::Everything);
    EXPECT_EQ(Prefs::HasKey("typesadsavailable"), c.stored >= 0);  // reading writes nothing
  }
}

TEST_F(Ads, WritingTheEnabledKindsStoresAnnouncesAndDropsTheOlderKey) {
  Prefs::SetInt("AdmobDisabled", 1);
  // Reads the older key while it is the only one, so its later removal is seen to come from the
  // write and not from the read.
  ASSERT_EQ(AdsInterop::enabledAds(), AdTypeFlags::None);
  std::vector<AdTypeFlags> changes;
  Tesk::Delegate<void(AdTypeFlags)> record = [&](AdTypeFlags f) { changes.push_back(f); };
  AdsInterop::AddOnEnabledAdsChanged(record);

  AdsInterop::set_enabledAds(AdTypeFlags::Rewarded | AdTypeFlags::Small);
  // The flags are stored as their combined bits, 5 for these two kinds.
  EXPECT_EQ(Prefs::GetInt("typesadsavailable"), 5);
  EXPECT_FALSE(Prefs::HasKey("AdmobDisabled"));
  AdsInterop::set_enabledAds(AdTypeFlags::Rewarded | AdTypeFlags::Small);  // no change
  AdsInterop::set_enabledAds(AdTypeFlags(64));  // not a supported kind: none
  EXPECT_EQ(AdsInterop::enabledAds(), AdTypeFlags::None);
  EXPECT_EQ(Prefs::GetInt("typesadsavailable", -1), 0);
  // Three writes give two entries: the repeated set is not announced, and the unsupported 64
  // arrives as None.
  EXPECT_EQ(changes, (std::vector{AdTypeFlags(5), AdTypeFlags::None}));
  ASSERT_TRUE(Prefs::Dirty());
  Frames(1);
  EXPECT_FALSE(Prefs::Dirty());  // saved on the next frame

  // Supporting fewer kinds later keeps the enabled set within them.
  AdsInterop::set_enabledAds(AdTypeFlags::Everything);
  // Asking for Interstitial alone narrows the supported kinds, and the enabled set shrinks from
  // Everything to match.
  EXPECT_EQ(AdsInterop::InitAndGetAd(AdTypeFlags::Interstitial), AdTypeFlags::Interstitial);
  EXPECT_EQ(AdsInterop::enabledAds(), AdTypeFlags::Interstitial);
  EXPECT_EQ(AdsInterop::minimumAds(), AdTypeFlags::None);
}

TEST_F(Ads, MuteAndFullscreenVisibility) {
  std::vector<bool> mutes, visible;
  Tesk::Delegate<void(bool)> onMute = [&](bool m) { mutes.push_back(m); };
  Tesk::Delegate<void(bool)> onVisible = [&](bool v) { visible.push_back(v); };
  AdsInterop::AddOnMuteSoundsChanged(onMute);
  AdsInterop::AddOnFullscreenAdVisibilityChanged(onVisible);
  EXPECT_FALSE(AdsInterop::muteSounds());
  EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
  AdsInterop::set_muteSounds(true);
  AdsInterop::set_muteSounds(true);
  // Setting the same mute value twice is announced once.
  EXPECT_EQ(mutes, std::vector<bool>{true});

  // While an ad covers the application, going to the background leaves the pause alone.
  Tesk::PauseManager::StaticAwake();
  AdsInterop::set_isFullscreenAdVisible(true);
  AdsInterop::set_isFullscreenAdVisible(true);
  // Unlike the mute flag, visibility is announced at each call, even when the value stays true, so
  // a listener has to cope with repeats.
  EXPECT_EQ(visible, (std::vector<bool>{true, true}));
  eng::Input::PushBackground(true);
  Frames(1);
  EXPECT_FALSE(Tesk::PauseManager::IsPaused());
  AdsInterop::set_isFullscreenAdVisible(false);
  // The application has to come back first; going to the background again then gives the pause a
  // new event to judge, now without an ad.
  eng::Input::PushBackground(false);
  eng::Input::PushBackground(true);
  Frames(1);
  EXPECT_TRUE(Tesk::PauseManager::IsPaused());
}

TEST_F(Ads, AdditionalAdsOnlyOnPhonesAndTablets) {
  // The test starts on a platform that is no phone, so the answer is no even with the kinds
  // enabled.
  EXPECT_FALSE(AdsInterop::AllowAdditionalAd());
  eng::Application::SetPlatform(eng::RuntimePlatform::Android);
  EXPECT_TRUE(AdsInterop::AllowAdditionalAd());
  AdsInterop::set_enabledAds(AdTypeFlags::None);
  // The platform alone is not enough: with no kind enabled the answer is no again.
  EXPECT_FALSE(AdsInterop::AllowAdditionalAd());
}

using Startup = test::EngineTest;

TEST_F(Startup, TheHooksBringTheServicesUpInTheirTimings) {
  // -1 means the scene was never built, which keeps a skipped scene from passing as "no agent
  // yet".
  int agents_before_scene = -1;
  // The scene's builder serves as a probe, since it runs in the middle of Boot, between the hooks
  // before the first scene and those after it.
  eng::SceneManager::Register("InitScene", [&](eng::Scene&) {
    agents_before_scene = Tesk::ApplicationEventAgent::Instance() ? 1 : 0;
  });
  Tesk::RegisterStartupHooks();
  eng::Engine::Boot();
  EXPECT_EQ(agents_before_scene, 0);  // the pause comes up after the first scene
  EXPECT_TRUE(Tesk::ApplicationEventAgent::Instance());
  // One handler from the engine sink and one from the cloud sink.
  EXPECT_EQ(Tesk::AnalyticsManager::logEventHandlerCount(), 2u);
  EXPECT_EQ(Logged(Level::Exception, ""), 0);

  nlohmann::json state = Tesk::FrameworkState();
  ASSERT_TRUE(state["agents"].is_array());
  EXPECT_EQ(state["agents"][0], "ApplicationEventAgent");
  EXPECT_EQ(state["pause"]["paused"], false);
  EXPECT_EQ(state["static_awake"], true);
  EXPECT_EQ(state["analytics"]["sinks"], 2);
}

TEST_F(Startup, SwitchedOffStaticStartUpSkipsTheGatedHooksAndSaysSo) {
  // The override takes effect through LoadSettings, so both have to come before Boot runs the
  // hooks.
  Tesk::AddSettingsOverride("static_awake_initialization=false");
  ASSERT_EQ(Tesk::LoadSettings(), std::nullopt);
  Tesk::RegisterStartupHooks();
  eng::Engine::Boot();
  // Each gated hook reports its own skip exactly once, at exception level, and Boot carries on
  // with the rest.
  EXPECT_EQ(
      Logged(Level::Exception, "PauseManager.StaticAwake SkipAwakeStatic - by Tesk Settings."), 1);
  EXPECT_EQ(
      Logged(Level::Exception, "AnalyticsEngineLog.Subscrbe SkipAwakeStatic - by Tesk Settings."),
      1);
  EXPECT_EQ(Logged(Level::Exception, "InitLocalization.Init SkipAwakeStatic - by Tesk Settings."),
            1);
  // The skipped hooks leave nothing half made: no localization storage and no event agent.
  EXPECT_EQ(Tesk::LocalizationManager::storage(), nullptr);
  EXPECT_FALSE(Tesk::ApplicationEventAgent::Instance());
  EXPECT_EQ(Tesk::AnalyticsManager::logEventHandlerCount(), 1u);  // the cloud sink is not gated
  EXPECT_EQ(Tesk::FrameworkState()["settings"]["overrides"],
            nlohmann::json::array({"static_awake_initialization=false"}));
}

TEST_F(Startup, TheDumpMasksTheValuesOfSecretSettings) {
  Tesk::AddSettingsOverride("weather_api_key=abc123");
  Tesk::AddSettingsOverride("static_awake_initialization=true");
  Tesk::AddSettingsOverride("hidden_menu_code=2580");
  ASSERT_EQ(Tesk::LoadSettings(), std::nullopt);
  // Only the value is replaced by ***. Names, order and the plain switch stay readable, so the
  // dump still shows which settings were overridden.
  EXPECT_EQ(Tesk::FrameworkState()["settings"]["overrides"],
            nlohmann::json::array({"weather_api_key=***", "static_awake_initialization=true",
                                   "hidden_menu_code=***"}));
  // Searches the whole dump as text, in case the value turns up outside the list of overrides.
  EXPECT_EQ(Tesk::FrameworkState().dump().find("2580"), std::string::npos);
}

// The hook below captures nothing and reports through these two variables instead.
int product_hook_runs = 0;
bool cloud_sink_before_product_hook = false;

TEST_F(Startup, TheProductHookRunsAfterTheLocalizationStartAndBeforeTheCloudSink) {
  // The counter outlives a test, so a repeated run in the same process would otherwise start from
  // the old count.
  product_hook_runs = 0;
  Tesk::RegisterStartupHooks({"Product.Init", [] {
                                ++product_hook_runs;
                                // The engine sink subscribed before the scene, the cloud one not
                                // yet.
                                cloud_sink_before_product_hook =
                                    Tesk::AnalyticsManager::logEventHandlerCount() > 1;
                              }});
  eng::Engine::Boot();
  // Has to hold for the next check to mean anything, because the flag is also false when the hook
  // never runs.
  EXPECT_EQ(product_hook_runs, 1);
  EXPECT_FALSE(cloud_sink_before_product_hook);
  // With one handler at most during the hook and two now, the cloud sink must have subscribed
  // afterwards.
  EXPECT_EQ(Tesk::AnalyticsManager::logEventHandlerCount(), 2u);
}

}  // namespace
