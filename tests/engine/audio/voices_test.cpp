// More sounds than voices: the quietest play virtually with their time running and take a
// voice back when one frees. Also the output's modes: real clock, no device, reconfiguring.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio_fixture.h"
#include "engine/core/time.h"

namespace {

class TwoVoices : public test::AudioTest {
 protected:
  eng::AudioOutputSettings Output() override { return {.voices = 2}; }
};

TEST_F(TwoVoices, TheQuietestSoundsPlayVirtuallyUntilAVoiceFrees) {
  auto clip = test::Tone(500, 2);
  std::vector<eng::AudioSource*> sources;
  for (float volume : {0.4f, 0.8f, 0.2f, 0.6f}) {
    sources.push_back(Source(clip));
    sources.back()->set_volume(volume);
    sources.back()->Play();
  }
  Frames(1);
  EXPECT_EQ(eng::AudioOutput::voiceCount(), 2);
  EXPECT_EQ(eng::AudioOutput::voicesInUse(), 2);
  auto voiced = [&] {
    std::string s;
    for (auto* source : sources) s += !source->isPlaying() ? '.' : source->isVirtual() ? '-' : 'V';
    return s;
  };
  EXPECT_EQ(voiced(), "-V-V");
  Frames(9);
  for (auto* source : sources) EXPECT_NEAR(source->time(), 0.2f, 0.001f);

  sources[1]->Stop();
  Frames(5);
  EXPECT_EQ(voiced(), "V.-V");
  // The sound that came back from virtual went on from where its time had run to.
  EXPECT_NEAR(sources[0]->time(), sources[3]->time(), 0.001f);
  EXPECT_NEAR(sources[0]->time(), 0.3f, 0.001f);

  // A louder one takes the voice of the quietest.
  sources[2]->set_volume(1);
  Frames(1);
  EXPECT_EQ(voiced(), "-.VV");

  auto dump = eng::Engine::DumpState()["audio"];
  EXPECT_EQ(dump["output"], "loopback");
  EXPECT_EQ(dump["voices_in_use"], 2);
  EXPECT_EQ(dump["playing"], 3);
  EXPECT_EQ(dump["virtual"], 1);
}

TEST_F(TwoVoices, HeldSoundsGiveUpTheirVoices) {
  auto clip = test::Tone(500, 2);
  auto* a = Source(clip);
  auto* b = Source(clip);
  auto* c = Source(clip);
  a->Play();
  b->Play();
  c->Play();
  a->Pause();
  b->set_pitch(0);
  Frames(1);
  EXPECT_FALSE(c->isVirtual());
  eng::AudioListener::set_pause(true);
  EXPECT_EQ(eng::AudioOutput::voicesInUse(), 0);
}

TEST_F(TwoVoices, ReconfiguringTheOutputKeepsTheSoundsGoing) {
  auto* source = Source(test::Tone(500, 2));
  source->Play();
  Frames(5);
  eng::AudioOutput::Configure({.voices = 4});
  EXPECT_TRUE(source->isVirtual());
  Frames(5);  // reopens at the end of the first of these frames
  EXPECT_EQ(eng::AudioOutput::voiceCount(), 4);
  EXPECT_FALSE(source->isVirtual());
  EXPECT_NEAR(source->time(), 0.2f, 0.001f);
}

// The real clock: the default device (OpenAL's null output under the tests), or none.
class RealClock : public test::AudioTest {
 protected:
  void Configure(eng::EngineOptions& o) override {
    o.fixed_dt = 0;
    o.headless = true;
  }
};

TEST_F(RealClock, SoundsPlayAndEndOnTheDeviceOrWithout) {
  auto* source = Source(test::Tone(500, 0.1f));
  source->Play();
  auto mode = eng::AudioOutput::mode();
  EXPECT_NE(mode, eng::AudioOutputMode::Loopback);
  EXPECT_EQ(source->isVirtual(), mode == eng::AudioOutputMode::None);
  EXPECT_TRUE(FramesUntil([&] { return !source->isPlaying(); }, 100));
  EXPECT_GE(eng::Time::unscaledTime(), 0.09f);
  EXPECT_TRUE(mix.empty());
}

class NoDevice : public test::AudioTest {
 protected:
  eng::AudioOutputSettings Output() override { return {.use_device = false}; }
  void Configure(eng::EngineOptions& o) override { o.fixed_dt = 0; }
};

TEST_F(NoDevice, SoundsKeepTimeVirtually) {
  auto* source = Source(test::Tone(500, 0.1f));
  source->Play();
  EXPECT_EQ(eng::AudioOutput::mode(), eng::AudioOutputMode::None);
  EXPECT_TRUE(source->isVirtual());
  Frames(2);
  EXPECT_GT(source->time(), 0);
  EXPECT_TRUE(FramesUntil([&] { return !source->isPlaying(); }, 100));
}

}  // namespace
