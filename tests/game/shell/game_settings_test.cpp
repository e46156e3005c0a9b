/*
 * Checks the sound, music and vibration settings through their static calls. Sound and music share
 * one on/off switch but keep separate volumes. Changes must outlive a restart of the engine, which
 * NextRun plays out within one test. Handlers hear only changes of the setting they were added
 * for, and only until they are removed.
 */
#include "game/shell/game_settings.h"

#include <gtest/gtest.h>

#include "engine/core/prefs.h"
#include "framework/audio/audio_controller_base.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::Audio::AudioControllerBase;

using GameSettingsTest = test::EngineTest;

TEST_F(GameSettingsTest, MusicSwitchIsTheSoundSwitch) {
  GameSettings::EnableMusic(false);
  EXPECT_FALSE(GameSettings::IsSoundsEnabled());
  EXPECT_FALSE(GameSettings::IsMusicEnabled());
  // The switch works by muting the audio groups, so they are checked directly as well as through
  // the getters.
  for (auto* group : AudioControllerBase::GetGroups()) EXPECT_TRUE(group->IsMuted());
  GameSettings::EnableSounds(true);
  EXPECT_TRUE(GameSettings::IsMusicEnabled());
}

TEST_F(GameSettingsTest, ChangesSurviveARestart) {
  GameSettings::EnableSounds(false);
  GameSettings::SetSoundsVolume(0.3f);
  GameSettings::SetMusicVolume(0.6f);
  GameSettings::EnableVibration(false);
  NextRun();  // the groups and the vibration state are read again from the store
  EXPECT_FALSE(GameSettings::IsSoundsEnabled());
  EXPECT_FLOAT_EQ(GameSettings::GetSoundsVolume(), 0.3f);
  EXPECT_FLOAT_EQ(GameSettings::GetMusicVolume(), 0.6f);
  EXPECT_FALSE(GameSettings::IsVibrationEnabled());
}

TEST_F(GameSettingsTest, UnsubscribedHandlersHearNoMoreChanges) {
  std::vector<float> heard;
  GameSettings::VolumeHandler handler([&](float v) { heard.push_back(v); });
  GameSettings::AddOnSoundsVolumeChanged(handler);
  GameSettings::SetSoundsVolume(0.5f);
  // The music volume must not reach the sounds handler, which is why one value is expected below
  // and not two.
  GameSettings::SetMusicVolume(0.5f);
  GameSettings::RemoveOnSoundsVolumeChanged(handler);
  GameSettings::SetSoundsVolume(0.2f);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FLOAT_EQ(heard[0], 0.8f * 0.5f);  // the group's effective volume

  int switches = 0;
  GameSettings::SwitchHandler vibration([&](bool) { ++switches; });
  GameSettings::AddOnVibrationEnabled(vibration);
  GameSettings::EnableVibration(false);
  GameSettings::RemoveOnVibrationEnabled(vibration);
  // This change comes after the removal, so the count stays at 1.
  GameSettings::EnableVibration(true);
  EXPECT_EQ(switches, 1);
}

}  // namespace
