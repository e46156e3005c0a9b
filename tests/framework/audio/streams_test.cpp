/*
 * Starts sounds through the audio controller and steps simulated frames to check what their
 * sources play, when the callbacks fire and which streams a group keeps. A test builds a request,
 * starts it, and then advances time with Frames, because endings and callbacks show up only as
 * frames pass. Results are read from the returned handle, from the engine source behind it and
 * from the group's list of streams. Frame counts become seconds at 0.02 s a frame, and the
 * tolerances allow a few frames of slip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_test_fixture.h"
#include "audio_stream.h"

namespace {

using Tesk::Action;
using Tesk::Audio::AudioControllerBase;

class StreamsTest : public test::FrameworkAudioTest {
 protected:
  // What the sound's source plays each frame ("-" for silence), until it completes.
  std::vector<std::string> Timeline(const Tesk::Audio::PlayingSoundPtr& sound, bool& completed,
                                    int max_frames) {
    std::vector<std::string> frames;
    // The source is fetched once and sampled to the end, so this relies on a sequence playing all
    // its clips on one source.
    eng::AudioSource* source = sound->playingStream()->source();
    // The completion callback sets the caller's flag inside Frames, which ends the loop. If the
    // cap is reached first, the flag stays false and the caller's assertion catches it.
    for (int i = 0; i < max_frames && !completed; ++i) {
      // The sample is taken before the frame is stepped, so entry 0 shows the state right after
      // Start.
      frames.push_back(source->isPlaying() && source->clip() ? source->clip()->name() : "-");
      Frames(1);
    }
    return frames;
  }
  static int Count(const std::vector<std::string>& frames, const std::string& name) {
    int n = 0;
    // The comparison adds 0 or 1, so the count times 0.02 is the time a clip was heard.
    for (auto& f : frames) n += f == name;
    return n;
  }
};

TEST_F(StreamsTest, SequencePlaysPausesAndClipsInOrderForEachRepeat) {
  bool completed = false;
  auto sound = Request({test::Tone(300, 0.1f), test::Tone(600, 0.2f)})
                   .Intervals({0.5f, 0.2f})
                   .Loops(2)
                   .OnComplete(Action([&] { completed = true; }))
                   .Start();
  ASSERT_TRUE(sound->IsSequence());
  // 400 frames are 8 s, four times the expected length, so the cap matters only if completion
  // never comes.
  auto frames = Timeline(sound, completed, 400);
  ASSERT_TRUE(completed);
  // Pause 0.5, clip 1 (0.1), pause 0.2, clip 2 (0.2), twice: 2 s in all.
  EXPECT_NEAR(frames.size() * 0.02, 2.0, 0.15);
  // 0.1 s in each of two passes is 0.2 s, or 10 frames; the tolerance allows about three more or
  // fewer.
  EXPECT_NEAR(Count(frames, "tone300") * 0.02, 0.2, 0.07);
  EXPECT_NEAR(Count(frames, "tone600") * 0.02, 0.4, 0.07);
  // Runs of equal samples shrink to one entry, so this part checks order and leaves lengths to the
  // checks above.
  std::vector<std::string> order;
  for (auto& f : frames)
    if (order.empty() || order.back() != f) order.push_back(f);
  if (order.back() == "-") order.pop_back();  // the frame in which the end is noticed
  EXPECT_EQ(order, (std::vector<std::string>{"-", "tone300", "-", "tone600", "-", "tone300", "-",
                                             "tone600"}));
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(StreamsTest, TrailingIntervalIsWaitedForBeforeCompletion) {
  bool completed = false;
  // There is one interval more than there are clips, and the extra one is waited for after the
  // last clip: 0 + 0.1 + 0.5 = 0.6 s, or 30 frames.
  auto sound = Request({test::Tone(300, 0.1f)})
                   .Intervals({0, 0.5f})
                   .OnComplete(Action([&] { completed = true; }))
                   .Start();
  auto frames = Timeline(sound, completed, 200);
  ASSERT_TRUE(completed);
  EXPECT_NEAR(frames.size() * 0.02, 0.6, 0.08);
}

TEST_F(StreamsTest, SingleClipCompletesOnceAtItsEndAndTheHandleEmpties) {
  int completed = 0, stopped = 0;
  auto sound = Request({test::Tone(440, 0.2f)})
                   .OnComplete(Action([&] { ++completed; }))
                   .OnStop(Action([&] { ++stopped; }))
                   .Start();
  Frames(FramesFor(0.1f));
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_EQ(completed, 0);
  // This makes about 0.3 s in all, past the end of the 0.2 s clip.
  Frames(FramesFor(0.2f));
  EXPECT_EQ(completed, 1);
  // A natural end raises the stop callback as well as the completion callback.
  EXPECT_EQ(stopped, 1);
  EXPECT_TRUE(sound->empty());
  EXPECT_EQ(Group(0).GetAllPlaying().size(), 0u);
}

TEST_F(StreamsTest, FadedStopOfAShortSoundFadesOverWhatIsLeftOnly) {
  auto sound = Request({test::Tone(440, 0.3f)}).Start();
  Frames(FramesFor(0.1f));
  // The 5 s fade is far longer than the 0.2 s still to play. The handle must be empty after
  // another 0.25 s, so the fade may not keep the sound alive past its clip.
  sound->Stop(5);
  Frames(FramesFor(0.25f));
  EXPECT_TRUE(sound->empty());
}

TEST_F(StreamsTest, PausedSoundStaysPlayingUntilResumedAndThenEnds) {
  bool completed = false;
  auto sound =
      Request({test::Tone(440, 0.1f)}).OnComplete(Action([&] { completed = true; })).Start();
  sound->Pause(true);  // before its first frame: the source still sits at position 0
  // Five times the clip's length passes, so a pause that let the sound run on or be taken for
  // finished would show here.
  Frames(FramesFor(0.5f));
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(sound->IsPaused());
  EXPECT_FALSE(completed);
  sound->Pause(false);
  Frames(FramesFor(0.2f));
  EXPECT_TRUE(completed);
}

TEST_F(StreamsTest, StopSoundMatchesNamesInAnyLetterCaseAndWholeSequences) {
  auto single = Request({test::Tone(440, 1)}).Start();
  auto sequence = Request({test::Tone(220, 1), test::Tone(880, 1)}).Intervals({0.1f}).Start();
  // The result is the number of sounds stopped. The sequence is playing too but holds no clip of
  // this name, so it is not counted.
  EXPECT_EQ(AudioControllerBase::StopSound("TONE440"), 1);
  EXPECT_TRUE(single->empty());
  // The second clip of the sequence has not started yet: the whole sequence is searched.
  EXPECT_EQ(AudioControllerBase::StopSound("Tone880"), 1);
  EXPECT_TRUE(sequence->empty());
  EXPECT_EQ(AudioControllerBase::StopSound(""), 0);
}

TEST_F(StreamsTest, PoolReusesIdleStreamsAndStopsTheOldestWhenFull) {
  auto clip = test::Tone(440, 0.05f);
  Request({clip}).Start();
  // The 0.05 s clip is over by now, which leaves its stream idle for the next request to take.
  Frames(FramesFor(0.1f));
  Request({clip}).Start();
  EXPECT_EQ(Group(0).streams().size(), 1u);

  std::vector<Tesk::Audio::PlayingSoundPtr> sounds;
  auto longClip = test::Tone(440, 5);
  const int limit = Tesk::Audio::AudioStreamContainer::max_pooled_streams;
  // No frame passes in this loop, so no sound ends by itself. The short sound started just before
  // still holds the oldest stream, which makes limit + 9 starts: that one and the first eight long
  // ones have to give way.
  for (int i = 0; i < limit + 8; ++i) sounds.push_back(Request({longClip}).Start());
  EXPECT_EQ(int(Group(0).streams().size()), limit);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(sounds[size_t(i)]->empty()) << i;
  for (int i = 8; i < limit + 8; ++i) EXPECT_TRUE(sounds[size_t(i)]->IsPlaying()) << i;
}

TEST_F(StreamsTest, OwnSourceJoinsTheGroupOnlyWhilePlaying) {
  auto* own = eng::GameObject::Create("voice")->AddComponent<eng::AudioSource>();
  auto sound = Request({test::Tone(440, 0.1f)}).Start(own);
  EXPECT_EQ(Group(0).streams().size(), 1u);
  eng::AudioSource* pooled = nullptr;
  // The sound is playing, but a source supplied by the caller is not handed out here.
  EXPECT_FALSE(sound->TryGetSource(pooled));
  Frames(FramesFor(0.2f));
  EXPECT_TRUE(sound->empty());
  // The stream made for the caller's source leaves the list when the sound ends, whereas a pooled
  // stream stays there for reuse.
  EXPECT_EQ(Group(0).streams().size(), 0u);
}

TEST_F(StreamsTest, GroupFollowingTheTimeScaleSlowsItsStreams) {
  auto sound = Request({test::Tone(440, 1)}).Pitch(1.5f).Start();
  Group(0).SetHandleTimeScale(true);
  eng::Time::SetTimeScale(0.5f);
  Frames(1);
  // The source gets the product, 1.5 * 0.5 = 0.75, while the handle below still reports the pitch
  // that was asked for.
  EXPECT_FLOAT_EQ(sound->playingStream()->source()->pitch(), 0.75f);
  EXPECT_FLOAT_EQ(sound->Pitch(), 1.5f);
  eng::Time::SetTimeScale(1);
}

}  // namespace
