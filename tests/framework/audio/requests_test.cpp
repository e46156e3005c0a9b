/*
 * Follows a sound request from its making to the end of the sound it starts. Play() turns names or
 * clips into a request, setters chained on it change loops, pitch, group and callbacks, and
 * Start() gives back a shared PlayingSound handle. Streams are reused, so a handle goes stale when
 * its sound ends and must not act on the stream's next sound. Callbacks are checked by running
 * frames, since time here moves with them. A scene change blocks new sounds until loading has got
 * far enough.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio_stream.h"
#include "audio_test_fixture.h"
#include "framework/core/scene_loading_state.h"
#include "framework/scenes/scene_loader_base.h"

namespace {

using Tesk::Action;
using Tesk::Audio::AudioControllerBase;
using Tesk::Audio::PlayingSound;

class RequestsTest : public test::FrameworkAudioTest {};

TEST_F(RequestsTest, NameListPausesGoBeforeTheNextFoundClip) {
  // intervals[i] is the pause before clip i, with one more entry for the pause after the last
  // clip. The missing name adds no clip, so the pauses around it add up: 0.5 + 0.25 = 0.75 before
  // kick1. The unreadable ||x adds nothing to the final 1.
  auto request = AudioControllerBase::Play(
      std::vector<std::string>{"coin1", "||0.5", "no such sound", "||0.25", "kick1", "||1", "||x"});
  ASSERT_EQ(request.audio_clips.size(), 2u);
  EXPECT_EQ(request.audio_clips[0]->name(), "coin1");
  EXPECT_EQ(request.audio_clips[1]->name(), "kick1");
  ASSERT_EQ(request.intervals.size(), 3u);
  EXPECT_FLOAT_EQ(request.intervals[0], 0);
  EXPECT_FLOAT_EQ(request.intervals[1], 0.75f);
  EXPECT_FLOAT_EQ(request.intervals[2], 1);
  request.DisableWarning();
}

TEST_F(RequestsTest, BadRequestsAreEmptyAndCompleteNextFrame) {
  auto names = AudioControllerBase::Play(std::vector<std::string>{});
  EXPECT_EQ(Logged(eng::log::Level::Error, "Audio clip names can not be empty"), 1);
  auto unknown = AudioControllerBase::Play(std::vector<std::string>{"no such sound"});
  EXPECT_FALSE(unknown.hasClips());
  EXPECT_EQ(Logged(eng::log::Level::Warning, "no such sound"), 1);
  auto null_clip = AudioControllerBase::Play(std::vector<eng::AudioClipPtr>{nullptr});
  EXPECT_EQ(Logged(eng::log::Level::Error, "NULL AudioClip"), 1);

  int completed = 0, stopped = 0;
  auto sound =
      names.OnComplete(Action([&] { ++completed; })).OnStop(Action([&] { ++stopped; })).Start();
  // Starting a request without clips gives the shared empty handle, not null. Its callbacks wait
  // for a later frame, so none of them runs inside Start().
  EXPECT_EQ(sound, PlayingSound::Empty());
  EXPECT_EQ(completed, 0);
  Frames(2);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(stopped, 1);
}

TEST_F(RequestsTest, MusicAlreadyPlayingIsJoinedWithTheNewSettings) {
  auto clip = test::Tone(220, 2);
  auto first = AudioControllerBase::PlayMusic(clip, 1, true);
  auto again = AudioControllerBase::PlayMusic(clip, 0.5f, false);
  // The second call gets a handle on the stream already playing, and its volume of 0.5 and no
  // looping replace the first call's settings.
  EXPECT_EQ(*first, *again);
  EXPECT_EQ(Group(2).GetAllPlaying().size(), 1u);
  EXPECT_FLOAT_EQ(again->Volume(), 0.5f);
  EXPECT_FALSE(again->Loop());
}

TEST_F(RequestsTest, StaleHandleGivesNeutralValuesAndRunsNewStopActionsNextFrame) {
  auto sound = Request({test::Tone(440, 0.05f)}).Start();
  Frames(FramesFor(0.1f));
  EXPECT_FALSE(sound->IsPlaying());
  // A finished sound answers with a fixed 0.1 s, not its real length of 0.05 s, and each of these
  // two calls logs the warning counted below.
  EXPECT_FLOAT_EQ(sound->TimeLeft(), 0.1f);
  EXPECT_FLOAT_EQ(sound->Length(), 0.1f);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "already completed"), 2);
  bool stopped = false;
  sound->OnStop(Action([&] { stopped = true; }));
  EXPECT_FALSE(stopped);
  Frames(1);
  EXPECT_TRUE(stopped);

  // The stream now plays another sound, which the old handle no longer reaches.
  auto next = Request({test::Tone(440, 1)}).Start();
  sound->Stop();
  EXPECT_TRUE(next->IsPlaying());
}

TEST_F(RequestsTest, TheSceneLoadersEventsReachTheController) {
  auto effect = Request({test::Tone(440, 5)}).Start();
  Tesk::SceneLoadingState::SetQuery([] { return true; });
  Tesk::SceneManagement::SceneLoaderBase::ScreenObscured();
  EXPECT_TRUE(effect->empty());
  EXPECT_FALSE(AudioControllerBase::IsValidPlay());
  Tesk::SceneManagement::SceneLoaderBase::ChangeLoadProgress(0.6f);
  EXPECT_TRUE(AudioControllerBase::IsValidPlay());
}

TEST_F(RequestsTest, DuringSceneChangeEffectsStopMusicStaysAndRequestsOnlyReportStop) {
  auto music = AudioControllerBase::PlayMusic(test::Tone(220, 5));
  auto effect = Request({test::Tone(440, 5)}).Start();
  Tesk::SceneLoadingState::SetQuery([] { return true; });
  AudioControllerBase::OnScreenObscured();
  EXPECT_TRUE(effect->empty());
  EXPECT_TRUE(music->IsPlaying());

  bool completed = false, stopped = false;
  // A request started while play is blocked still reports its stop after about the clip's length:
  // not yet at 0.9 s, done by 1.1 s. Code waiting on OnStop can go on, but OnComplete does not
  // run.
  auto held = Request({test::Tone(440, 1)})
                  .OnComplete(Action([&] { completed = true; }))
                  .OnStop(Action([&] { stopped = true; }))
                  .Start();
  EXPECT_TRUE(held->empty());
  Frames(FramesFor(0.9f));
  EXPECT_FALSE(stopped);
  Frames(FramesFor(0.2f));
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(completed);

  AudioControllerBase::OnLoadProgressChange(0.4f);
  EXPECT_FALSE(AudioControllerBase::IsValidPlay());
  AudioControllerBase::OnLoadProgressChange(0.6f);
  EXPECT_TRUE(Request({test::Tone(440, 1)}).Start()->IsPlaying());
}

TEST_F(RequestsTest, RepetitionsBeforeStartMakeASequenceAndAfterStartAreRefused) {
  bool completed = false;
  auto sound = Request({test::Tone(440, 0.1f)})
                   .Loops(3)
                   .OnComplete(Action([&] { completed = true; }))
                   .Start();
  EXPECT_TRUE(sound->IsSequence());
  // Three plays of 0.1 s take about 0.3 s: 13 frames reach 0.26 s, and 8 more reach 0.42 s.
  // OnComplete belongs to the whole sequence, not to one repetition.
  Frames(FramesFor(0.25f));
  EXPECT_FALSE(completed);
  Frames(FramesFor(0.15f));
  EXPECT_TRUE(completed);

  auto request = Request({test::Tone(440, 1)});
  auto single = request.Start();
  request.Loops(3);
  EXPECT_EQ(Logged(eng::log::Level::Error, "Set repetitions not supported"), 1);
  EXPECT_FALSE(single->IsSequence());
  EXPECT_FALSE(single->Loop());
  request.Group(2);
  EXPECT_EQ(Logged(eng::log::Level::Error, "Can't be changed Group after start"), 1);
}

TEST_F(RequestsTest, HandlesAreEqualOnTheSameStreamOrWhenBothEmpty) {
  auto a = Request({test::Tone(440, 1)}).Start();
  auto b = Request({test::Tone(440, 1)}).Start();
  EXPECT_FALSE(*a == *b);
  PlayingSound empty;
  EXPECT_TRUE(empty == *PlayingSound::Empty());
  // Equals() is stricter than ==, which takes two empty handles as equal.
  EXPECT_FALSE(empty.Equals(PlayingSound::Empty().get()));
  EXPECT_FALSE(a->Equals(nullptr));
}

TEST_F(RequestsTest, PhraseOnAMutedVoiceGroupNeverStartsTheAnimation) {
  Group(1).Mute(true);
  int calls = 0;
  auto request = Request({test::Tone(440, 0.1f)});
  // On a muted voice group StartPhrase returns null, not the empty handle that Start() gives, so
  // its result has to be checked before use.
  EXPECT_EQ(request.StartPhrase(Tesk::Delegate<void(bool)>([&](bool) { ++calls; })), nullptr);
  EXPECT_EQ(calls, 0);
  request.DisableWarning();

  Group(1).Mute(false);
  std::vector<bool> talking;
  auto sound =
      Request({test::Tone(440, 0.1f)}).StartPhrase(Tesk::Delegate<void(bool)>([&](bool on) {
        talking.push_back(on);
      }));
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(Group(1).IsSoundPlaying("tone440"));
  Frames(FramesFor(0.2f));
  EXPECT_EQ(talking, (std::vector<bool>{true, false}));
}

TEST_F(RequestsTest, SoundHeldAtPitchZeroNeverEndsAndStillStops) {
  auto request = Request({test::Tone(440, 0.1f), test::Tone(330, 0.1f)});
  request.Pitch(0);
  EXPECT_TRUE(std::isinf(request.CalculateFullLength()));
  request.DisableWarning();

  auto sound = Request({test::Tone(440, 0.1f)}).Pitch(0).Start();
  // At pitch 0 the position does not advance, so the time left is infinite and the 0.1 s clip is
  // still playing 0.5 s later.
  EXPECT_TRUE(std::isinf(sound->TimeLeft()));
  EXPECT_TRUE(std::isinf(sound->Length()));
  Frames(FramesFor(0.5f));
  EXPECT_TRUE(sound->IsPlaying());
  sound->Stop(1);  // a fade cut to what is left keeps its full length here
  Frames(FramesFor(1.1f));
  EXPECT_TRUE(sound->empty());
}

TEST_F(RequestsTest, FullLengthAddsClipsAtPitchAndTheirPauses) {
  auto request = Request({test::Tone(440, 0.5f), nullptr, test::Tone(330, 1)});
  // Intervals are matched to the list as passed, null clip included, so the 0.5 and 0.25 around
  // the null add up to 0.75. Pitch counts by its size, making the clips 0.5 / 2 = 0.25 and 1 / 2 =
  // 0.5, while the pauses are not scaled. With two frames of 0.02 s the total is 1.89 s.
  request.Intervals({0.25f, 0.5f, 0.25f, 3}).Pitch(-2);
  // 0.1 + 0.25 + 0.25 + (0.5 + 0.25) + 0.5, the frame times aside; the last pause is past the
  // clips.
  float frames = 2 * eng::Time::deltaTime();
  EXPECT_NEAR(request.CalculateFullLength(), 0.1f + 0.25f + 0.25f + 0.75f + 0.5f + frames, 1e-4f);
  request.DisableWarning();
}

}  // namespace

namespace {

TEST_F(RequestsTest, GameSoundsLoadByNameAndTheMusicLoopsLastTwentySeconds) {
  for (const char* name :
       {"Button - Click", "kick1", "kick2", "kick3", "can_hit1", "coin1", "cheer_hit", "miss1",
        "footsteps", "whistle1", "win1", "coin_shower", "win_sting", "coins"}) {
    auto clip = AudioControllerBase::GetSound(name);
    ASSERT_NE(clip, nullptr) << name;
    // The lower bound catches a clip that loads with next to no samples; the upper one keeps
    // effects well short of the music tracks below.
    EXPECT_GT(clip->length(), 0.03f) << name;
    EXPECT_LT(clip->length(), 3.f) << name;
  }
  for (const char* name : {"menu_intro", "menu_theme", "playground"}) {
    auto clip = AudioControllerBase::GetSound(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GE(clip->length(), 20.f) << name;
  }
}

}  // namespace
