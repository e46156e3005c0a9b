// Counts heap allocations: starting, stopping and mixing pooled sounds allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "audio_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
  long before = g_allocations.load();
  round(200);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
