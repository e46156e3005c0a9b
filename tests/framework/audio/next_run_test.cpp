// What one engine run sets in the framework is gone in the next, with no reset called: only
// what was stored carries over.
#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "framework/core/pause_manager.h"
#include "framework/core/scene_loading_state.h"
#include "framework/core/service_container.h"
#include "framework/core/settings_loader.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"
#include "framework/services/analytics_manager.h"

namespace {

using Tesk::Action;
using Tesk::Audio::AudioControllerBase;

class NextRunTest : public test::FrameworkAudioTest {};

TEST_F(NextRunTest, SoundsStopAtShutdownAndOnlyStoredVolumesComeBack) {
  bool stopped = false;
  auto music = AudioControllerBase::PlayMusic(test::Tone(220, 5));
  music->OnStop(Action([&] { stopped = true; }));
  // Of the three volumes set here only this one is saved, so after NextRun() group 0 reads 0.2
  // while group 1 and the master volume are back at 1.
  Group(0).SetVolume(0.2f, true);
  Group(1).SetVolume(0.4f);
  AudioControllerBase::SetVolume(0.3f);
  // Set away from its default, so that a value left over from this run would show in the scene
  // change check at the end.
  AudioControllerBase::ReleaseOnChangeScene(false);
  Frames(2);
  ASSERT_TRUE(music->IsPlaying());

  NextRun();
  EXPECT_TRUE(stopped);  // while the engine was still there
  // The handle outlives the run that made it; asked afterwards, it must answer false rather than
  // reach a stream of the new run.
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(AudioControllerBase::IsSoundPlaying("tone220"));
  EXPECT_FLOAT_EQ(Group(0).Volume(), 0.2f);
  EXPECT_FLOAT_EQ(Group(1).Volume(), 1);
  EXPECT_FLOAT_EQ(AudioControllerBase::GetVolume(), 1);
  // Releasing on scene changes is on again.
  Tesk::SceneLoadingState::SetQuery([] { return true; });
  AudioControllerBase::OnScreenObscured();
  EXPECT_FALSE(AudioControllerBase::IsValidPlay());
}

TEST_F(NextRunTest, SettingsLanguageAnalyticsPauseAndServicesStartAfresh) {
  Tesk::AddSettingsOverride("first_scene_name=Game");
  // The override has to be added before the settings are loaded. An empty optional means that
  // loading succeeded.
  ASSERT_EQ(Tesk::LoadSettings(), std::nullopt);
  // The device language depends on the machine, so it is noted before the override and compared
  // after the restart instead of being checked against a constant.
  const int device_language = Languages::DeviceSystemLanguage();
  ASSERT_TRUE(Languages::SetDeviceLanguageOverride("ru_RU"));
  Tesk::LocalizationManager::OnLanguageLoaded() += [](Languages::Language) {};
  Tesk::AnalyticsManager::set_game_mode(3);
  Tesk::AnalyticsManager::AddOnLogEvent([](const std::string&, const Tesk::AnalyticsFields&) {});
  Tesk::PauseManager::SetPause(true);
  Tesk::Vibration::SetEnabled(false);
  // hostObject() gives a host in this run; existingHost() must find none in the next one.
  ASSERT_TRUE(Tesk::ServiceContainer::hostObject());

  NextRun();
  EXPECT_FALSE(Tesk::TeskSettings::loaded());
  EXPECT_TRUE(Tesk::settingsOverrides().empty());
  EXPECT_EQ(Languages::DeviceSystemLanguage(), device_language);
  EXPECT_EQ(Tesk::LocalizationManager::OnLanguageLoaded().Count(), 0);
  EXPECT_EQ(Tesk::AnalyticsManager::game_mode(), 0);
  EXPECT_EQ(Tesk::AnalyticsManager::logEventHandlerCount(), 0u);
  EXPECT_FALSE(Tesk::PauseManager::IsPaused());
  EXPECT_TRUE(Tesk::PauseManager::allowAppPause());
  EXPECT_TRUE(Tesk::Vibration::IsEnabled());
  EXPECT_EQ(Tesk::ServiceContainer::existingHost(), nullptr);
  EXPECT_NE(Tesk::TeskSettings::settings().first_scene_name, "Game");  // the file's own again
}

}  // namespace
