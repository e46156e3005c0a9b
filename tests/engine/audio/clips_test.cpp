// Decoding sound files into clips: WAV and OGG written here with libsndfile, the assets
// folder and the cache, whole folders, and the files that give empty clips.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "audio_fixture.h"
#include "engine/audio/audio_clips.h"
#include "engine/core/paths.h"
#include "engine/core/read_limits.h"

namespace {

namespace fs = std::filesystem;

// A sine tone written as a sound file; returns the 16-bit samples as they were written.
std::vector<int16_t> WriteTone(const std::string& path, int format, int channels, int rate,
                               float seconds, float hz = 440) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
  // The frame count is truncated before it is multiplied by the channels, so the buffer always
  // holds whole frames: 0.25 s at 44100 Hz in stereo is 11025 frames, 22050 samples.
  std::vector<int16_t> samples(size_t(seconds * float(rate)) * size_t(channels));
  // The integer division i / channels gives the frame index, so every channel of a frame gets the
  // same value and the tone keeps its pitch whatever the channel count.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(12000 * std::sin(2 * std::numbers::pi * hz * double(i / channels) / rate));
  // The EXPECT above does not end the function, so a file that failed to open must be skipped
  // here.
  if (file) {
    // sf_writef_short counts frames, not single samples, hence the division by the channels.
    sf_writef_short(file, samples.data(), sf_count_t(samples.size() / channels));
    // Closing completes the file on disk, so a caller can load it as soon as this returns.
    sf_close(file);
  }
  return samples;
}

class ClipsTest : public test::AudioTest {
 protected:
  // The base set-up runs first; the assets path is then pointed at a folder under the test's data
  // directory, so the relative paths given to Load and LoadFolder resolve there.
  void SetUp() override {
    AudioTest::SetUp();
    folder = dataDir() + "/assets";
    fs::create_directories(folder + "/Sounds");
    eng::Paths::SetAssetsPath(folder);
  }
  std::string folder;
};

TEST_F(ClipsTest, AWavFileDecodesSampleForSample) {
  auto written =
      WriteTone(folder + "/Sounds/kick.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.5f);
  auto clip = eng::AudioClips::Load("Sounds/kick.wav");
  EXPECT_EQ(clip->name(), "kick");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 11025);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  // 16-bit PCM in a WAV file is lossless, so the decoded samples must equal the written ones
  // exactly.
  EXPECT_EQ(clip->data(), written);
  // The same file by its absolute path is the same clip.
  EXPECT_EQ(eng::AudioClips::Load(folder + "/Sounds/kick.wav"), clip);
  // Compares the clip pointers: a path with ".." in it must lead to the clip already loaded, not
  // to a second one.
  EXPECT_EQ(eng::AudioClips::Load("Sounds/../Sounds/kick.wav"), clip);
}

TEST_F(ClipsTest, AnOggFileDecodesAndPlays) {
  WriteTone(folder + "/Sounds/theme.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 1.0f, 500);
  auto clip = eng::AudioClips::Load("Sounds/theme.ogg");
  EXPECT_EQ(clip->name(), "theme");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_NEAR(clip->length(), 1.0f, 0.01f);
  // Vorbis is lossy, so samples are not compared; the length may differ by 441 frames, which is
  // 0.01 s at 44100 Hz.
  EXPECT_NEAR(clip->samples(), 44100, 441);

  auto* source = Source(clip);
  source->Play();
  Frames(20);
  EXPECT_NEAR(source->time(), 0.4f, 0.001f);
  // The first two frames of the recording are left out of the measurement.
  EXPECT_NEAR(Pitch(2, 20), 500, 5);
}

// A 16-bit stereo WAV file of `bytes` of silence, sparse on disk.
void WriteLongSilence(const std::string& path, uint32_t bytes) {
  std::ofstream out(path, std::ios::binary);
  // Writes the low `size` bytes of v, lowest first, as WAV requires: put(48000, 4) gives the bytes
  // 80 BB 00 00.
  auto put = [&](uint32_t v, int size) {
    for (int i = 0; i < size; ++i) out.put(char(v >> (8 * i)));
  };
  out << "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data chunk's header make 36, plus the data.
  put(36 + bytes, 4);
  out << "WAVEfmt ";
  // In order: chunk length 16, PCM, 2 channels, 48000 Hz, 192000 bytes a second, 4 bytes a frame,
  // 16 bits a sample.
  put(16, 4), put(1, 2), put(2, 2), put(48000, 4), put(48000 * 4, 4), put(4, 2), put(16, 2);
  out << "data";
  put(bytes, 4);
  // The stream must be closed before the resize, so that its buffered header is already in the
  // file.
  out.close();
  // Growing the file past its 44-byte header fills the rest with zeros, which read as silence,
  // without writing them out. The sum is taken in 64 bits so that it cannot wrap.
  fs::resize_file(path, 44 + uint64_t(bytes));
}

TEST_F(ClipsTest, MissingAndUnreadableFilesGiveEmptyClips) {
  std::ofstream(folder + "/Sounds/garbage.wav") << "this is not a sound file at all";
  std::ofstream(folder + "/Sounds/zero.wav");
  // Past the limit of a decoded sound, which it would take the memory of.
  WriteLongSilence(folder + "/Sounds/long.wav", uint32_t(eng::ReadLimits::kDecodedSound.bytes + 4));
  struct Case {
    const char* path;
    const char* logged;
  };
  for (Case c : {Case{"Sounds/missing.wav", "no sound file"},
                 Case{"Sounds/garbage.wav", "cannot read sound"},
                 Case{"Sounds/zero.wav", "cannot read sound"},
                 Case{"Sounds/long.wav", "over 64 MB decoded, the limit for a sound"}}) {
    SCOPED_TRACE(c.path);
    // Drops the log lines of the previous case, so the counts below belong to this file alone.
    lines.clear();
    auto clip = eng::AudioClips::Load(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->empty());
    EXPECT_EQ(clip->length(), 0);
    // The name comes from the path and so is there even when nothing could be decoded:
    // "Sounds/missing.wav" gives "missing".
    EXPECT_EQ(clip->name(), fs::path(c.path).stem().string());
    // By now the clip has been asked several things, yet the error is logged once: a failed decode
    // is not repeated on each question.
    EXPECT_EQ(Logged(eng::log::Level::Error, c.logged), 1);
    EXPECT_EQ(Logged(eng::log::Level::Error, c.path), 1) << "the line names the file";

    auto* source = Source(clip);
    source->Play();
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(ClipsTest, AFolderLoadsItsSoundFilesByName) {
  // Written in reverse order of name, so the order checked below cannot come from the order of
  // creation.
  WriteTone(folder + "/Sounds/b_whistle.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 0.2f);
  WriteTone(folder + "/Sounds/a_coin.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.1f);
  std::ofstream(folder + "/Sounds/notes.txt") << "not a sound";
  fs::create_directories(folder + "/Sounds/Nested");
  WriteTone(folder + "/Sounds/Nested/c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.1f);

  auto clips = eng::AudioClips::LoadFolder("Sounds");
  // The text file and the sound in the nested folder are both left out. An ASSERT, because the
  // clips are indexed next.
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0]->name(), "a_coin");
  EXPECT_EQ(clips[1]->name(), "b_whistle");
  // A folder's clips come from the same cache as single loads, so this is the same pointer.
  EXPECT_EQ(clips[0], eng::AudioClips::Load("Sounds/a_coin.wav"));

  EXPECT_TRUE(eng::AudioClips::LoadFolder("NoSuchFolder").empty());
  EXPECT_EQ(Logged(eng::log::Level::Error, "NoSuchFolder"), 1);
}

TEST_F(ClipsTest, AFileIsDecodedOnTheClipsFirstUseOnly) {
  WriteTone(folder + "/Sounds/late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.5f);
  auto clip = eng::AudioClips::Load("Sounds/late.wav");
  // Replaced before its first use: what plays is the file as it is then, read once.
  auto written =
      WriteTone(folder + "/Sounds/late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.25f);
  EXPECT_EQ(clip->name(), "late");
  EXPECT_EQ(clip->channels(), 2);
  // Only the second file has these samples, so Load itself cannot have kept the contents of the
  // first.
  EXPECT_EQ(clip->data(), written);
  fs::remove(folder + "/Sounds/late.wav");
  // Both versions have 11025 frames (0.5 s at 22050 Hz, 0.25 s at 44100 Hz), so this does not tell
  // them apart. It shows that the clip still answers with its file gone.
  EXPECT_EQ(clip->samples(), 11025);
  EXPECT_EQ(Logged(eng::log::Level::Error, "late"), 0);
}

TEST(AudioClipTest, ADeferredClipDecodesOnceWhenFirstAskedAnything) {
  int decoded = 0;
  auto clip = eng::AudioClip::Deferred("later", [&] {
    ++decoded;
    return eng::AudioClip::Create("later", std::vector<float>(4800, 0.5f), 1, 48000);
  });
  // The name is known without decoding, so the count is still zero after this; the length is the
  // first question that runs the decoder.
  EXPECT_EQ(clip->name(), "later");
  EXPECT_EQ(decoded, 0);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  EXPECT_EQ(clip->samples(), 4800);
  EXPECT_EQ(clip->data().size(), 4800u);
  EXPECT_EQ(decoded, 1);

  // A decoder that returns a null clip leaves the deferred clip empty, and it can still be asked
  // for its length.
  auto failed = eng::AudioClip::Deferred("failed", [] { return eng::AudioClipPtr(); });
  EXPECT_TRUE(failed->empty());
  EXPECT_EQ(failed->length(), 0);
}

TEST(AudioClipTest, APreloadedClipDecodesOnAnotherThreadAndItsFirstUseWaits) {
  std::atomic<int> decoded = 0;
  std::thread::id decoder;
  std::promise<void> go;
  std::shared_future<void> gate = go.get_future().share();
  auto clip = eng::AudioClip::Deferred("intro", [&] {
    // Holds the decoder until the test opens the gate; without it the decode could finish before
    // the second ready() check and make that check a matter of timing.
    gate.wait();
    decoder = std::this_thread::get_id();
    ++decoded;
    return eng::AudioClip::Create("intro", std::vector<float>(4800, 0.5f), 1, 48000);
  });
  EXPECT_FALSE(clip->ready());
  clip->Preload();
  clip->Preload();  // once is enough
  EXPECT_FALSE(clip->ready());
  // Must come before samples(), which waits for a decoder that is itself waiting on this gate.
  go.set_value();
  EXPECT_EQ(clip->samples(), 4800);  // waits for the decoder
  EXPECT_TRUE(clip->ready());
  EXPECT_EQ(decoded, 1);
  // `decoder` is a plain variable; reading it here relies on samples() having waited for the
  // thread that wrote it.
  EXPECT_NE(decoder, std::this_thread::get_id());

  auto at_once = eng::AudioClip::Create("beep", std::vector<float>(48, 0.f), 1, 48000);
  at_once->Preload();
  // A clip made from samples in memory has nothing to decode, so it is ready at once.
  EXPECT_TRUE(at_once->ready());
}

TEST(AudioClipTest, ClipsFromSamplesInMemory) {
  std::vector<float> stereo(2 * 4800, 0.25f);
  auto clip = eng::AudioClip::Create("beep", stereo, 2, 48000);
  EXPECT_EQ(clip->samples(), 4800);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  // 0.25 * 32767 is 8191.75, which rounds to 8192.
  EXPECT_EQ(clip->data()[0], int16_t(std::lround(0.25 * 32767)));

  // The 9600 samples would divide evenly into 1600 frames of six channels, so it is the channel
  // count that is refused. The next two are refused for a rate of 10 Hz and for having no samples.
  EXPECT_TRUE(eng::AudioClip::Create("six", stereo, 6, 48000)->empty());
  EXPECT_TRUE(eng::AudioClip::Create("slow", stereo, 1, 10)->empty());
  EXPECT_TRUE(eng::AudioClip::Create("none", std::span<const float>(), 1, 48000)->empty());
}

}  // namespace
