// Playback state of a source: time, pitch, pause, stop and the end of a clip, the same
// whether the sound has a voice of the output, plays virtually, or there is no output.
#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace {

using eng::AudioOutputMode;
using eng::AudioOutputSettings;

// One way to run the whole suite: the settings to open the output with, the mode that must result,
// and whether a playing sound then gets a voice. The "virtual" case has a mixer but no voices;
// "no_output" has no mixer either.
struct OutputCase {
  const char* name;
  AudioOutputSettings settings;
  AudioOutputMode mode;
  bool voiced;
};

// GoogleTest finds this overload by the argument's type and prints the case by name in its
// messages.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class SourceTest : public test::AudioTest, public ::testing::WithParamInterface<OutputCase> {
 protected:
  // The base fixture asks for this before the engine starts, so the output opens with the settings
  // of the current case.
  AudioOutputSettings Output() override { return GetParam().settings; }
  void SetUp() override {
    AudioTest::SetUp();
    tone = test::Tone(440, 1.0f);
  }
  // Meant for a source that is playing: without a voice its sound must report itself as virtual.
  void ExpectOutput(const eng::AudioSource* source) const {
    EXPECT_EQ(eng::AudioOutput::mode(), GetParam().mode);
    EXPECT_EQ(source->isVirtual(), !GetParam().voiced);
  }
  eng::AudioClipPtr tone;
};

INSTANTIATE_TEST_SUITE_P(
    Outputs, SourceTest,
    ::testing::Values(OutputCase{"voiced", {}, AudioOutputMode::Loopback, true},
                      OutputCase{"virtual", {.voices = 0}, AudioOutputMode::Loopback, false},
                      OutputCase{"no_output", {.use_device = false}, AudioOutputMode::None, false}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr float kFrame = 0.02f;
// About 21 microseconds; times are compared to within one or two samples.
constexpr float kSample = 1.f / test::kRate;

TEST_P(SourceTest, TimeRunsAtThePitchsSize) {
  struct Case {
    float pitch, rate;
  };
  // The rate is the pitch without its sign, limited to 3: -1.5 runs at 1.5 and -7 at 3. The
  // fastest case covers 0.6 s in 10 frames, so the 1 s tone does not end.
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{0.5f, 0.5f}, Case{-1.5f, 1.5f}, Case{-7, 3}}) {
    SCOPED_TRACE(c.pitch);
    auto* source = Source(tone);
    source->set_pitch(c.pitch);
    source->Play();
    ExpectOutput(source);
    Frames(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 10 * kFrame * c.rate, 2 * kSample);
    source->Stop();
  }
}

TEST_P(SourceTest, PitchZeroHoldsThePositionWithoutStopping) {
  auto* source = Source(tone);
  source->Play();
  Frames(5);
  source->set_pitch(0);
  float held = source->time();
  Frames(5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), held, kSample);
  EXPECT_NEAR(held, 5 * kFrame, 2 * kSample);
  source->set_pitch(1);
  Frames(5);
  // Only the 5 frames before the hold and the 5 after it count, so the time is that of 10 frames,
  // not 15.
  EXPECT_NEAR(source->time(), 10 * kFrame, 2 * kSample);
}

TEST_P(SourceTest, TimeSetBeforePlayIsWhereItStarts) {
  auto* source = Source(tone);
  source->set_time(0.5f);
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
  // 0.5 s at 48000 Hz is sample 24000.
  EXPECT_EQ(source->timeSamples(), 24000);
  source->Play();
  Frames(10);
  EXPECT_NEAR(source->time(), 0.7f, 2 * kSample);

  source->set_time(0.1f);  // while playing
  EXPECT_NEAR(source->time(), 0.1f, kSample);
  Frames(5);
  EXPECT_NEAR(source->time(), 0.2f, 2 * kSample);

  source->set_timeSamples(4800);
  EXPECT_EQ(source->timeSamples(), 4800);
}

TEST_P(SourceTest, TimeOutsideTheClipIsClampedAndNaNIgnored) {
  auto* source = Source(tone);
  source->set_time(5);
  // The last valid position is one before the end: sample 47999 of the 48000 in the tone.
  EXPECT_EQ(source->timeSamples(), tone->samples() - 1);
  source->set_time(-1);
  EXPECT_EQ(source->timeSamples(), 0);
  source->set_time(0.25f);
  // NaN must leave each value as it was: the time stays at 0.25 s, sample 12000, and pitch and
  // volume stay at 1.
  source->set_time(std::nanf(""));
  source->set_pitch(std::nanf(""));
  source->set_volume(std::nanf(""));
  EXPECT_EQ(source->timeSamples(), 12000);
  EXPECT_EQ(source->pitch(), 1);
  EXPECT_EQ(source->volume(), 1);
}

TEST_P(SourceTest, AClipThatPlaysOutStopsOnTheVirtualClock) {
  struct Case {
    float pitch;
    int frames_playing;  // frames after which it still plays; one more ends it
  };
  auto clip = test::Tone(440, 0.25f);
  // The clip lasts 12.5 frames at pitch 1, so it still plays after 12 and has ended after 13. At
  // pitch 2 it lasts 6.25 frames, and at -0.5 exactly 25.
  for (Case c : {Case{1, 12}, Case{2, 6}, Case{-0.5f, 24}}) {
    SCOPED_TRACE(c.pitch);
    auto* source = Source(clip);
    source->set_pitch(c.pitch);
    source->Play();
    Frames(c.frames_playing);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    // A sound that plays out goes back to the start and, as checked next, gives up its voice.
    EXPECT_EQ(source->timeSamples(), 0);
    EXPECT_EQ(eng::AudioOutput::voicesInUse(), 0);
  }
}

TEST_P(SourceTest, ALoopingClipWrapsAround) {
  auto* source = Source(test::Tone(440, 0.25f), true);
  source->Play();
  Frames(20);  // 0.4 s
  EXPECT_TRUE(source->isPlaying());
  // 0.4 s into a clip of 0.25 s is 0.15 s into the second round.
  EXPECT_NEAR(source->time(), 0.15f, 2 * kSample);
  source->set_loop(false);
  // The 0.1 s left of this round is 5 frames; the sixth carries it past the end whatever the
  // rounding.
  Frames(6);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(SourceTest, PauseHoldsTheTimeAndUnPauseGoesOn) {
  auto* source = Source(tone);
  source->Play();
  Frames(5);
  source->Pause();
  Frames(5);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.1f, 2 * kSample);
  // A paused sound keeps its position but not its voice.
  EXPECT_EQ(eng::AudioOutput::voicesInUse(), 0);
  source->UnPause();
  // Checked before any frame runs: UnPause takes effect at once.
  EXPECT_TRUE(source->isPlaying());
  Frames(5);
  EXPECT_NEAR(source->time(), 0.2f, 2 * kSample);
}

TEST_P(SourceTest, PlayRestartsAndStopRewinds) {
  auto* source = Source(tone);
  source->Play();
  Frames(5);
  source->Play();
  Frames(2);
  // Two frames after the second Play; had it gone on instead of restarting, the time would be 0.14
  // s.
  EXPECT_NEAR(source->time(), 0.04f, 2 * kSample);
  eng::AudioListener::set_pause(true);
  source->Play();  // restarts, held by the pause
  Frames(2);
  // Play rewinds even while the listener is paused, but the sound does not advance until the pause
  // ends.
  EXPECT_EQ(source->time(), 0);
  eng::AudioListener::set_pause(false);
  Frames(1);
  EXPECT_NEAR(source->time(), 0.02f, 2 * kSample);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  // After Stop, a Pause followed by UnPause must not bring the sound back.
  source->Pause();  // nothing to pause
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(SourceTest, ListenerPauseHoldsAllButTheSoundsThatIgnoreIt) {
  auto* held = Source(tone);
  auto* menu_click = Source(tone);
  menu_click->set_ignoreListenerPause(true);
  held->Play();
  menu_click->Play();
  Frames(5);
  eng::AudioListener::set_pause(true);
  Frames(5);
  // Unlike Pause on the source, the listener's pause leaves isPlaying true while the time stands
  // still.
  EXPECT_TRUE(held->isPlaying());
  EXPECT_NEAR(held->time(), 0.1f, 2 * kSample);
  EXPECT_NEAR(menu_click->time(), 0.2f, 2 * kSample);
  eng::AudioListener::set_pause(false);
  Frames(5);
  EXPECT_NEAR(held->time(), 0.2f, 2 * kSample);
}

TEST_P(SourceTest, ANewClipStopsTheSource) {
  auto* source = Source(tone);
  source->Play();
  Frames(3);
  source->set_clip(test::Tone(220, 1));
  // Setting a clip stops and rewinds at once, without waiting for a frame; the new clip needs its
  // own Play.
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

TEST_P(SourceTest, NothingPlaysWithoutAClipOrOnADisabledSource) {
  auto* no_clip = Source(nullptr);
  no_clip->Play();
  auto* empty = Source(eng::AudioClip::Empty("nothing"));
  empty->Play();
  // This source has a good clip, so being disabled is the one reason it stays silent.
  auto* disabled = Source(tone);
  disabled->set_enabled(false);
  disabled->Play();
  Frames(1);
  EXPECT_FALSE(no_clip->isPlaying());
  EXPECT_FALSE(empty->isPlaying());
  EXPECT_EQ(empty->time(), 0);
  EXPECT_FALSE(disabled->isPlaying());
  // One warning for three refused plays: the missing and the empty clip do not log it.
  EXPECT_EQ(Logged(eng::log::Level::Warning, "disabled source"), 1);
}

TEST_P(SourceTest, DisablingOrDestroyingASourceStopsIt) {
  auto* hidden = Source(tone);
  auto* destroyed = Source(tone);
  hidden->Play();
  destroyed->Play();
  Frames(2);
  hidden->gameObject()->SetActive(false);
  eng::Destroy(destroyed->gameObject());
  Frames(2);
  // `destroyed` must not be used after Destroy, so its end is checked only through the count of
  // voices in use.
  EXPECT_FALSE(hidden->isPlaying());
  EXPECT_EQ(eng::AudioOutput::voicesInUse(), 0);
}

}  // namespace
