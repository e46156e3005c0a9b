// What reaches the loopback mix: tone and level of sources, mute, buses, listener volume
// and pause. Levels are compared between stretches of the same recording.
#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace {

using MixingTest = test::AudioTest;

TEST_F(MixingTest, PitchChangesTheToneByItsSize) {
  struct Case {
    float pitch, hz;
  };
  for (Case c : {Case{1, 500}, Case{2, 1000}, Case{0.5f, 250}, Case{-2, 1000}}) {
    SCOPED_TRACE(c.pitch);
    // Starts the recording afresh, so that frame numbers count from zero in each case.
    mix.clear();
    auto* source = Source(test::Tone(500, 2), true);
    source->set_pitch(c.pitch);
    source->Play();
    Frames(26);
    // Frame 0 is skipped, leaving 25 frames or 0.5 s. A negative pitch counts by its size: -2
    // gives 1000 Hz, just as 2 does.
    EXPECT_NEAR(Pitch(1, 26), c.hz, 5);
    source->Stop();
  }
}

TEST_F(MixingTest, MonoPlaysAtFullLevelOnBothSidesAndStereoKeepsItsChannels) {
  auto* mono = Source(test::Tone(500, 2));
  mono->Play();
  Frames(5);
  // The mono sound fills frames 0 to 4 and the stereo one frames 5 to 9; the ranges below stay
  // inside each stretch, away from its edges.
  mono->Stop();
  std::vector<float> left_only(2 * 48000);
  // Samples are interleaved, so stepping by two fills the left channel and leaves the right at
  // zero.
  for (size_t i = 0; i < left_only.size(); i += 2)
    left_only[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 500 * float(i / 2) / 48000);
  auto* stereo = Source(eng::AudioClip::Create("left", left_only, 2, 48000));
  stereo->Play();
  Frames(5);
  // The RMS of a sine is its amplitude over the square root of two, here about 0.354.
  float tone_rms = 0.5f / std::sqrt(2.f);
  EXPECT_NEAR(Rms(1, 4, 0), tone_rms, 0.01f);
  EXPECT_NEAR(Rms(1, 4, 1), tone_rms, 0.01f);
  EXPECT_NEAR(Rms(6, 9, 0), tone_rms, 0.01f);
  EXPECT_EQ(Rms(6, 9, 1), 0);
}

TEST_F(MixingTest, PitchZeroIsSilent) {
  auto* source = Source(test::Tone(500, 2));
  source->Play();
  Frames(5);
  source->set_pitch(0);
  Frames(5);
  EXPECT_GT(Rms(1, 5), 0.1f);
  // Frame 5, the first after the change, is left out; from then on the mix must be exactly zero.
  EXPECT_EQ(Rms(6, 10), 0);
}

TEST_F(MixingTest, AMutedSourceAddsNothing) {
  auto* heard = Source(test::Tone(500, 2));
  // Louder than the other tone and at another pitch, so a leak would show in both the level and
  // the pitch below.
  auto* muted = Source(test::Tone(700, 2, 0.9f));
  muted->set_mute(true);
  heard->Play();
  Frames(10);
  muted->Play();
  Frames(10);
  EXPECT_NEAR(Rms(11, 20), Rms(1, 10), 1e-4);
  EXPECT_NEAR(Pitch(11, 20), 500, 5);
  EXPECT_TRUE(muted->isPlaying());
  // A muted sound still runs: 10 frames of 0.02 s are 0.2 s.
  EXPECT_NEAR(muted->time(), 0.2f, 0.001f);

  heard->Stop();
  Frames(5);
  EXPECT_EQ(Rms(21, 25), 0);
  muted->set_mute(false);
  Frames(5);
  EXPECT_NEAR(Pitch(26, 30), 700, 5);
}

TEST_F(MixingTest, VolumeBusAndListenerMultiply) {
  auto* source = Source(test::Tone(500, 4));
  eng::AudioBus* music = eng::AudioBus::Get("MusicTest");
  source->set_outputBus(music);
  source->Play();
  Frames(10);
  // The level with every volume at 1, which the steps below are measured against.
  float full = Rms(1, 10);
  EXPECT_GT(full, 0.1f);
  struct Step {
    float volume, bus, listener;
  };
  for (Step s : {Step{0.5f, 1, 1}, Step{1, 0.25f, 1}, Step{1, 1, 0.5f}, Step{0.5f, 0.5f, 0.5f},
                 Step{1, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << s.volume << " " << s.bus << " " << s.listener);
    source->set_volume(s.volume);
    music->set_volume(s.bus);
    eng::AudioListener::set_volume(s.listener);
    // The steps share one recording, so each measures from where it began, skipping its first
    // frame.
    int start = RecordedFrames();
    Frames(10);
    // The three volumes multiply: 0.5 for each gives 0.125 of the full level. The tolerance is 1%
    // of the full level, so that it also works for the step with the bus at zero.
    EXPECT_NEAR(Rms(start + 1, start + 10), full * s.volume * s.bus * s.listener, 0.01f * full);
  }
  // The last step left the bus at zero, while the source and the listener are already back at 1.
  music->set_volume(1);
  EXPECT_EQ(eng::AudioBus::Get("MusicTest"), music);
  EXPECT_EQ(eng::AudioBus::Find("NoSuchBus"), nullptr);
}

TEST_F(MixingTest, ListenerPauseSilencesAllButTheSoundsThatIgnoreIt) {
  auto* music = Source(test::Tone(500, 4));
  auto* click = Source(test::Tone(900, 4, 0.2f));
  click->set_ignoreListenerPause(true);
  music->Play();
  Frames(5);
  eng::AudioListener::set_pause(true);
  Frames(5);
  EXPECT_EQ(Rms(6, 10), 0);
  // Started during the pause, so it shows that the exemption also covers new sounds.
  click->Play();
  Frames(5);
  EXPECT_NEAR(Pitch(11, 15), 900, 5);
  click->Stop();
  eng::AudioListener::set_pause(false);
  Frames(5);
  EXPECT_NEAR(Pitch(16, 20), 500, 5);
  // Of the 20 frames run, the music moved in the first 5 and the last 5, which makes 0.2 s.
  EXPECT_NEAR(music->time(), 0.2f, 0.001f);
}

TEST_F(MixingTest, AnEndedClipLeavesSilence) {
  auto* source = Source(test::Tone(500, 0.1f));
  source->Play();
  Frames(10);
  EXPECT_GT(Rms(0, 4), 0.1f);
  // The clip's 0.1 s fills frames 0 to 4, and frame 5 is left out as the edge.
  EXPECT_EQ(Rms(6, 10), 0);
}

}  // namespace
