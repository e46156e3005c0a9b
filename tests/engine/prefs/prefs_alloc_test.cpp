// Counts every heap allocation of the test program, to show that a steady frame makes none.
#include <atomic>
#include <cstdlib>
#include <new>

#include "prefs_fixture.h"

namespace {
std::atomic<size_t> g_allocations{0};

void* Allocate(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST_F(PrefsTest, SteadyFrameReadsAndWritesOfExistingKeysDoNotAllocate) {
  const char* long_name = "a name long enough to live on the heap";
  prefs::Open(folder.path());
  prefs::SetInt("BestScore", 1);
  prefs::SetFloat("TeskMainVolume", 0.5f);
  prefs::SetFloat("Changing", 0.5f);
  prefs::SetString("Player", long_name);
  prefs::Save();

  float sum = 0;
  size_t before = g_allocations;
  for (int frame = 0; frame < 100; ++frame) {
    prefs::SetInt("BestScore", frame);
    prefs::SetFloat("TeskMainVolume", float(frame) * 0.01f);
    prefs::SetString("Player", frame % 2 ? "short" : long_name);
    if (frame % 2)
      prefs::SetInt("Changing", frame);
    else
      prefs::SetFloat("Changing", 1.5f);
    sum += float(prefs::GetInt("BestScore")) + prefs::GetFloat("TeskMainVolume") +
           prefs::GetFloat("Changing") + float(prefs::HasKey("Player"));
    prefs::DeleteKey("Absent");
  }
  size_t allocations = g_allocations - before;

  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(sum, 0);
  EXPECT_EQ(prefs::GetString("Player"), "short");
}

}  // namespace
