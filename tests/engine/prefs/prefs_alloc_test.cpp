// A steady frame's reads and writes of stored preferences allocate nothing.
#include "prefs_fixture.h"
#include "support/alloc_counter.h"

namespace {

TEST_F(PrefsTest, SteadyFrameReadsAndWritesOfExistingKeysDoNotAllocate) {
  // Longer than the buffer std::string keeps inside itself, so swapping it with a short value
  // below would show any storage given up and claimed again.
  const char* long_name = "a name long enough to live on the heap";
  prefs::Open(folder.path());
  prefs::SetInt("BestScore", 1);
  prefs::SetFloat("TeskMainVolume", 0.5f);
  // Stored as a float here, then switched between int and float on alternate frames, so a change
  // of type is measured too.
  prefs::SetFloat("Changing", 0.5f);
  prefs::SetString("Player", long_name);
  prefs::Save();

  float sum = 0;
  long before = test::Allocations();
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
    // Deleting a key that does not exist must cost nothing either.
    prefs::DeleteKey("Absent");
  }
  long allocations = test::Allocations() - before;

  EXPECT_EQ(allocations, 0);
  EXPECT_GT(sum, 0);
  // The last frame is 99, which is odd, so the short name was written last.
  EXPECT_EQ(prefs::GetString("Player"), "short");
}

}  // namespace
