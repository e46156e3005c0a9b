// Counts heap allocations: starting, stopping and mixing pooled sounds allocates nothing.
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "support/alloc_counter.h"


namespace {

class AudioAllocations : public test::AudioTest {
 protected:
  eng::AudioOutputSettings Output() override { return {.voices = 4}; }
  bool RecordMix() override { return false; }
};

TEST_F(AudioAllocations, StartingAPooledSoundAllocatesNothing) {
  auto clip = test::Tone(500, 0.1f);
  std::vector<eng::AudioSource*> pool;
  for (int i = 0; i < 8; ++i) pool.push_back(Source(clip));  // more sources than voices
  auto round = [&](int n) {
    for (int i = 0; i < n; ++i) {
      eng::AudioSource* s = pool[size_t(i) % pool.size()];
      s->set_volume(0.1f * float(i % 10));
      s->Play();
      if (i % 3 == 0) pool[size_t(i + 4) % pool.size()]->Stop();
      Frames(1);
    }
  };
  round(40);  // warm up: the clip's buffer, the lists reach their size
  long before = test::Allocations();
  round(200);
  EXPECT_EQ(test::Allocations() - before, 0);
}

}  // namespace
