/*
 * Checks how the master volume and the three sound groups decide what is heard, and which of their
 * values are stored. A group scales or mutes the streams that play through it, while the master
 * volume goes to the audio listener. Stored values are read when the controller and its groups are
 * first used, so the tests plant them before that. Setters called without the saving flag change
 * the running sound and leave Prefs alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "audio_test_fixture.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "framework/audio/audio_dump.h"

namespace {

using Tesk::ADS::Core::AdsInterop;
using Tesk::Audio::AudioControllerBase;

// Groups are addressed by index: 0 is FX, 1 is VOICE and 2 is MUSIC, the names that also end their
// Prefs keys.
class GroupsTest : public test::FrameworkAudioTest {};

TEST_F(GroupsTest, StoredMasterVolumeBelowOnePercentMutesAdsAtStart) {
  eng::Prefs::SetFloat("TeskMainVolume", 0.005f);
  EXPECT_FLOAT_EQ(AudioControllerBase::GetVolume(), 0.005f);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.005f);
  EXPECT_TRUE(AdsInterop::muteSounds());
}

// An out-of-range value is replaced, not clamped: -0.5 gives 1, where clamping would give 0. Zero
// is a valid stored volume and must not be taken for a missing one.
TEST_F(GroupsTest, StoredGroupValuesAreReadAndBadVolumesFallBackToDefault) {
  struct Case {
    float stored;
    float expected;
  } cases[] = {{0.4f, 0.4f}, {0.f, 0.f},   {1.f, 1.f},
               {2.f, 1.f},   {-0.5f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 1.f}};
  for (const Case& c : cases) {
    NextRun();  // the groups read the stored values when they are made
    eng::Prefs::SetFloat("teskgroupvolumeVOICE", c.stored);
    eng::Prefs::SetInt("teskgroupmutedMUSIC", 1);
    EXPECT_FLOAT_EQ(Group(1).Volume(), c.expected) << c.stored;
    EXPECT_TRUE(Group(2).IsMuted());
    EXPECT_FALSE(Group(0).IsMuted());
  }
}

TEST_F(GroupsTest, MasterVolumeIsStoredAndToldToAdsOnlyWhenSaving) {
  AudioControllerBase::SetVolume(0);
  EXPECT_EQ(eng::AudioListener::volume(), 0);
  EXPECT_FALSE(eng::Prefs::HasKey("TeskMainVolume"));
  EXPECT_FALSE(AdsInterop::muteSounds());
  EXPECT_TRUE(AudioControllerBase::IsMuted());

  AudioControllerBase::Mute(true, true);
  // The fallback passed to GetFloat is the opposite of the expected value, so a key that was not
  // written fails the check.
  EXPECT_EQ(eng::Prefs::GetFloat("TeskMainVolume", 1), 0);
  EXPECT_TRUE(AdsInterop::muteSounds());
  AudioControllerBase::Mute(false, true);
  EXPECT_EQ(eng::Prefs::GetFloat("TeskMainVolume", 0), 1);
  EXPECT_FALSE(AdsInterop::muteSounds());
}

TEST_F(GroupsTest, SoundsAreEnabledOnlyWithMasterVolumeAndAnUnmutedGroup) {
  EXPECT_TRUE(AudioControllerBase::IsEnabledSounds());
  AudioControllerBase::MuteAllStreams(true);
  EXPECT_FALSE(AudioControllerBase::IsEnabledSounds());
  Group(1).Mute(false);
  EXPECT_TRUE(AudioControllerBase::IsEnabledSounds());
  AudioControllerBase::SetVolume(0);
  EXPECT_FALSE(AudioControllerBase::IsEnabledSounds());
}

TEST_F(GroupsTest, GroupMuteIsStoredWhenSavingAndReachesPlayingSources) {
  auto sound = Request({test::Tone(440, 1)}).Start();
  eng::AudioSource* source = sound->playingStream()->source();
  Group(0).Mute(true);
  EXPECT_TRUE(source->mute());
  EXPECT_FALSE(eng::Prefs::HasKey("teskgroupmutedFX"));
  Group(0).Mute(false, true);
  EXPECT_FALSE(source->mute());
  EXPECT_EQ(eng::Prefs::GetInt("teskgroupmutedFX", 1), 0);

  // A stream muted by itself stays muted when its group unmutes.
  sound->Mute(true);
  Group(0).Mute(true);
  Group(0).Mute(false);
  EXPECT_TRUE(source->mute());
}

TEST_F(GroupsTest, SourceVolumeIsGroupVolumeTimesMultiplierTimesOwnVolume) {
  auto sound = Request({test::Tone(440, 1)}).Volume(0.5f).Start();
  eng::AudioSource* source = sound->playingStream()->source();
  // The FX multiplier is 0.8 and the group's volume starts at 1, so the source gets 0.8 * 0.5 =
  // 0.4, and 0.2 once the group is at 0.5.
  EXPECT_FLOAT_EQ(source->volume(), 0.8f * 0.5f);
  Group(0).SetVolume(0.5f, true);
  EXPECT_FLOAT_EQ(source->volume(), 0.8f * 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("teskgroupvolumeFX", 0), 0.5f);
  AudioControllerBase::SetMusicVolume(0.1f);
  EXPECT_FLOAT_EQ(Group(0).Volume(), 0.5f);
  EXPECT_FLOAT_EQ(Group(2).Volume(), 0.1f);
}

TEST_F(GroupsTest, SoloGroupStopsTheRunningSoundUnlessItWaitsForCompletion) {
  auto first = Request({test::Tone(220, 2)}).LikeMusic().Start();
  auto second = Request({test::Tone(330, 2)}).LikeMusic().Start();
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_TRUE(second->IsPlaying());

  bool completed = false;
  // With a completion callback this sound has to reach its end, so the next solo request logs an
  // error and plays beside it instead of stopping it.
  second->OnComplete(Tesk::Action([&] { completed = true; }));
  auto third = Request({test::Tone(440, 2)}).LikeMusic().Start();
  EXPECT_TRUE(second->IsPlaying());
  EXPECT_TRUE(third->IsPlaying());
  EXPECT_EQ(Logged(eng::log::Level::Error, "cannot be stopped due to SOLO playback"), 1);

  // The effects group is not solo.
  auto a = Request({test::Tone(220, 2)}).Start();
  auto b = Request({test::Tone(330, 2)}).Start();
  EXPECT_TRUE(a->IsPlaying() && b->IsPlaying());
}

TEST_F(GroupsTest, GroupFadeTakesFiveRealTimeStepsPerSecondWhateverTheTimeScale) {
  std::vector<float> announced;
  Group(0).OnGroupVolumeChanged.Add(
      Tesk::Delegate<void(float)>([&](float v) { announced.push_back(v); }));
  eng::Time::SetTimeScale(0);
  // Steps fall at 0, 0.2, 0.4, 0.6 and 0.8 s. After 35 frames (0.7 s) four have run and the volume
  // is still 0.2; ten more frames pass the fifth.
  Group(0).SetVolume(0, 1, false);
  // A step at once, then one every 0.2 s: the fifth lands at 0.8 s.
  Frames(FramesFor(0.7f));
  EXPECT_GT(Group(0).Volume(), 0);
  Frames(FramesFor(0.2f));
  EXPECT_EQ(Group(0).Volume(), 0);
  ASSERT_EQ(announced.size(), 5u);
  // Handlers get the group volume times the 0.8 multiplier: 0.64, 0.48, 0.32, 0.16 and 0. Volume()
  // reports it without the multiplier.
  for (size_t i = 0; i < announced.size(); ++i)
    EXPECT_NEAR(announced[i], 0.8f * (0.8f - 0.2f * float(i)), 1e-4f) << i;
  eng::Time::SetTimeScale(1);
}

}  // namespace

namespace {

TEST_F(GroupsTest, DumpListsGroupsAndPlayingSounds) {
  Group(1).Mute(true);
  Tesk::Audio::AudioControllerBase::PlayMusic(test::Tone(220, 2));
  // The section has to be added before DumpState() is called, or there is no audio_groups entry to
  // read.
  Tesk::Audio::AddAudioDumpSection();
  auto state = eng::Engine::DumpState()["audio_groups"];
  ASSERT_EQ(state["groups"].size(), 3u);
  EXPECT_EQ(state["groups"][1]["name"], "VOICE");
  EXPECT_EQ(state["groups"][1]["mute"], true);
  ASSERT_EQ(state["playing"].size(), 1u);
  EXPECT_EQ(state["playing"][0]["name"], "tone220");
  EXPECT_EQ(state["playing"][0]["group"], "MUSIC");
}

}  // namespace
