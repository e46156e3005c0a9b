/*
 * Plays sounds from clips on a timeline and checks that their start, stop, volume and pitch follow
 * the director. A helper builds a timeline with one track in group 1; the playback tests then move
 * the director with Play, Pause, SetTime or frames and look for the sound in that group. The
 * language test calls CreatePlayable directly and reads the pitch and durations left in the asset.
 */
#include "engine/timeline/timeline.h"

#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "framework/audio/timeline_audio.h"

namespace {

using eng::timeline::Director;
using Tesk::Timeline::AudioPlayClip;
using Tesk::Timeline::AudioPlayName;
using Tesk::Timeline::AudioPlayTrack;

class TimelineAudioTest : public test::FrameworkAudioTest {
 protected:
  // A voice track with one clip from 0.1 s to 0.6 s at weight 0.5.
  Director* MakeDirector(std::shared_ptr<eng::timeline::ClipAsset> asset) {
    auto track = std::make_shared<AudioPlayTrack>();
    track->group = 1;
    eng::timeline::TimelineClip clip;
    clip.start = 0.1;
    clip.duration = 0.5;
    clip.weight = 0.5f;
    clip.asset = std::move(asset);
    track->clips.push_back(clip);
    // The group is set before this call because the name is built from it: group 1 gives "Play
    // VOICE".
    track->ResetName();
    EXPECT_EQ(track->name, "Play VOICE");
    auto timeline = std::make_shared<eng::timeline::Timeline>();
    timeline->tracks.push_back(track);
    auto* director = eng::GameObject::Create("director")->AddComponent<Director>();
    director->asset = timeline;
    return director;
  }
};

TEST_F(TimelineAudioTest, ClipPlaysInItsGroupAtItsWeightWhileTheTimeIsInside) {
  auto asset = std::make_shared<AudioPlayClip>();
  asset->clip = test::Tone(440, 2);
  auto* director = MakeDirector(asset);
  director->Play();
  // Two frames are 0.04 s, still short of the clip's start at 0.1 s.
  Frames(2);
  EXPECT_FALSE(Group(1).IsSoundPlayingAny());
  Frames(FramesFor(0.1f));
  auto sound = Group(1).GetPlaying("tone440");
  ASSERT_NE(sound, nullptr);
  // The volume comes from the clip's weight of 0.5.
  EXPECT_FLOAT_EQ(sound->Volume(), 0.5f);
  EXPECT_EQ(director->asset->tracks[0]->clips[0].displayName, "Clip: tone440");
  // The time is now about 0.64 s, past the clip's end at 0.6 s. The tone itself lasts 2 s, so only
  // the timeline can have stopped it.
  Frames(FramesFor(0.5f));
  EXPECT_FALSE(Group(1).IsSoundPlayingAny());
}

TEST_F(TimelineAudioTest, ScrubbingIntoAClipPlaysNothingAndPauseStopsIt) {
  auto asset = std::make_shared<AudioPlayClip>();
  asset->clip = test::Tone(440, 2);
  auto* director = MakeDirector(asset);
  // 0.3 s lies inside the clip, but the director is not playing, so moving the time must stay
  // silent.
  director->SetTime(0.3);
  Frames(2);
  EXPECT_FALSE(Group(1).IsSoundPlayingAny());
  director->Play();
  // No frame is stepped between these calls: Play starts the sound and Pause stops it before
  // returning.
  EXPECT_TRUE(Group(1).IsSoundPlaying("tone440"));
  director->Pause();
  EXPECT_FALSE(Group(1).IsSoundPlayingAny());
  director->SetTime(0.4);
  EXPECT_FALSE(Group(1).IsSoundPlayingAny());
}

TEST_F(TimelineAudioTest, VoiceLinesOfOtherLanguagesAreStretchedTowardsTheStandardTiming) {
  Tesk::Audio::SoundTable::SetLanguageQuery([] { return Languages::Language::English; });
  // The pitch is the line's length over the standard 3 s, held between 0.85 and 1.15. 3.3 / 3
  // gives 1.1 and fits exactly; 4 / 3 is about 1.33 and is cut to 1.15; 2 / 3 is about 0.67 and is
  // raised to 0.85. The line then lasts its length divided by that pitch.
  struct Case {
    float seconds, pitch;
    double lasts;
  } cases[] = {{3.3f, 1.1f, 3.0}, {4.0f, 1.15f, 4.0 / 1.15}, {2.0f, 0.85f, 2.0 / 0.85}};
  for (const Case& c : cases) {
    // Each case's clip takes the name "line" over from the one before.
    auto clip =
        eng::AudioClip::Create("line", std::vector<float>(size_t(c.seconds * 8000)), 1, 8000);
    Tesk::Audio::SoundTable::Add(clip);
    auto asset = std::make_shared<AudioPlayName>();
    asset->clipName = "line";
    asset->allow_stretching = true;
    asset->standard_duration = 3.0;
    ASSERT_NE(asset->CreatePlayable(*MakeDirector(asset)), nullptr);
    EXPECT_NEAR(asset->audio->stream->Pitch(), c.pitch, 1e-4) << c.seconds;
    EXPECT_NEAR(asset->total_duration, c.lasts, 1e-3) << c.seconds;
    EXPECT_EQ(asset->ToString(), "Res: line");
  }

  // In the standard language the line keeps its length and sets the standard.
  Tesk::Audio::SoundTable::SetLanguageQuery(nullptr);
  auto asset = std::make_shared<AudioPlayName>();
  asset->clipName = "line";
  asset->allow_stretching = true;
  asset->standard_duration = 3.0;
  asset->CreatePlayable(*MakeDirector(asset));
  EXPECT_FLOAT_EQ(asset->audio->stream->Pitch(), 1);
  // The clip left under "line" is the 2 s one from the last case, so the standard drops from 3 to
  // 2 even though stretching is allowed.
  EXPECT_NEAR(asset->standard_duration, 2.0, 1e-3);

  auto missing = std::make_shared<AudioPlayName>();
  missing->clipName = "no such line";
  // An unknown name gives a null playable, which callers have to expect.
  EXPECT_EQ(missing->CreatePlayable(*MakeDirector(missing)), nullptr);
}

}  // namespace
