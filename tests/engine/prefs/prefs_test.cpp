/*
 * Exercises a typed key-value store through its public calls and through the files it leaves in a
 * temporary folder. Values are set with no file in between, and Reopen then stands in for the next
 * run, so what is read afterwards comes from disk. The store is reached without an object, so its
 * state is shared by everything in the process, and Open has to come before Save can write
 * anything. Raw file contents and the dirty flag show whether a save really happened, and a
 * lowered file size limit makes one fail on purpose.
 */
#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>

#include "prefs_fixture.h"

namespace {

TEST_F(PrefsTest, ValuesKeepTheirTypeAndExactValueAcrossRuns) {
  prefs::Open(folder.path());
  prefs::SetInt("BestScore", 42);
  prefs::SetInt("Low", INT_MIN);
  prefs::SetInt("High", INT_MAX);
  prefs::SetFloat("TeskMainVolume", 0.8f);
  prefs::SetFloat("Whole", 1.0f);  // must not come back as an integer
  // Below the smallest normal float, about 1.18e-38, so it survives only if subnormals are written
  // and parsed exactly.
  prefs::SetFloat("Tiny", 1e-38f);
  // JSON numbers have no form for NaN or infinity, so these two need an encoding of their own in
  // the file.
  prefs::SetFloat("NotANumber", NAN);
  prefs::SetFloat("Infinite", -INFINITY);
  prefs::SetString("Player", "Zoë ☃ 名前");
  prefs::SetString("Empty", "");
  prefs::SetString("Broken", "a\xff");  // not UTF-8: stored with a replacement character

  // Save is not called first, so the checks below also need pending changes to be written on the
  // way through here.
  Reopen();

  EXPECT_EQ(prefs::GetInt("BestScore"), 42);
  EXPECT_EQ(prefs::GetInt("Low"), INT_MIN);
  EXPECT_EQ(prefs::GetInt("High"), INT_MAX);
  EXPECT_EQ(prefs::GetFloat("TeskMainVolume"), 0.8f);
  EXPECT_EQ(prefs::GetFloat("Whole"), 1.0f);
  // Had 1.0 been reloaded as an integer, this would give 1 instead of the default.
  EXPECT_EQ(prefs::GetInt("Whole", -1), -1);
  EXPECT_EQ(prefs::GetFloat("Tiny"), 1e-38f);
  EXPECT_TRUE(std::isnan(prefs::GetFloat("NotANumber")));
  EXPECT_EQ(prefs::GetFloat("Infinite"), -INFINITY);
  EXPECT_EQ(prefs::GetString("Player"), "Zoë ☃ 名前");
  EXPECT_TRUE(prefs::HasKey("Empty"));
  EXPECT_EQ(prefs::GetString("Empty", "default"), "");
  // EF BF BD is the UTF-8 form of U+FFFD, which takes the place of the single bad byte.
  EXPECT_EQ(prefs::GetString("Broken"), "a\xEF\xBF\xBD");
  EXPECT_FALSE(prefs::Dirty());
  EXPECT_TRUE(lines.empty()) << LogText();
}

TEST_F(PrefsTest, ReadingAsAnotherTypeGivesTheDefault) {
  prefs::Open(folder.path());
  prefs::SetFloat("Volume", 2.5f);
  prefs::SetString("Name", "7");
  prefs::SetInt("Count", 3);

  // The first pass reads the values just set; the Reopen that ends it makes the second pass read
  // them from disk.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "in memory" : "after reload");
    EXPECT_EQ(prefs::GetInt("Volume", 7), 7);
    EXPECT_EQ(prefs::GetString("Volume", "d"), "d");
    EXPECT_EQ(prefs::GetInt("Name", 1), 1);
    EXPECT_EQ(prefs::GetFloat("Name", 1.5f), 1.5f);
    EXPECT_EQ(prefs::GetFloat("Count", 1.5f), 1.5f);
    EXPECT_EQ(prefs::GetString("Count", "d"), "d");
    EXPECT_EQ(prefs::GetInt("Missing", 9), 9);
    Reopen();
  }

  // Writing another type replaces the key's type.
  prefs::SetInt("Volume", 4);
  // Neither the old 2.5 nor the new 4 converted to float may show up here.
  EXPECT_EQ(prefs::GetFloat("Volume", -1), -1);
  EXPECT_EQ(prefs::GetInt("Volume"), 4);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllLastAcrossRuns) {
  prefs::Open(folder.path());
  prefs::SetInt("Coins", 5);
  prefs::SetFloat("Volume", 0.5f);
  prefs::SetString("UID", "abc");
  // Puts all three keys on disk first, so that the deletions have something to remove from the
  // file.
  prefs::Save();

  prefs::DeleteKey("Coins");
  EXPECT_FALSE(prefs::HasKey("Coins"));
  EXPECT_EQ(prefs::GetInt("Coins", -1), -1);
  Reopen();
  EXPECT_FALSE(prefs::HasKey("Coins"));
  EXPECT_TRUE(prefs::HasKey("Volume"));
  EXPECT_TRUE(prefs::HasKey("UID"));

  prefs::DeleteAll();
  EXPECT_FALSE(prefs::HasKey("Volume"));
  Reopen();
  EXPECT_FALSE(prefs::HasKey("Volume"));
  EXPECT_FALSE(prefs::HasKey("UID"));
}

TEST_F(PrefsTest, SavesOnlyWhenSomethingChanged) {
  const std::string main = folder / "prefs.json";
  prefs::Open(folder.path());
  EXPECT_FALSE(prefs::Dirty());
  prefs::Save();
  EXPECT_FALSE(std::filesystem::exists(main)) << "an untouched store writes nothing";

  prefs::SetInt("Coins", 5);
  EXPECT_TRUE(prefs::Dirty());
  prefs::Save();
  EXPECT_FALSE(prefs::Dirty());
  EXPECT_TRUE(std::filesystem::exists(main));
  // ReadRaw gives an empty string for a missing file, so the existence check above keeps two
  // absent files from passing as equal.
  EXPECT_EQ(ReadRaw(main), ReadRaw(folder / "prefs.bak"));

  // Writing the value a key already holds, or deleting what is not there, is no change.
  std::filesystem::remove(main);
  prefs::SetInt("Coins", 5);
  prefs::DeleteKey("Nothing");
  EXPECT_FALSE(prefs::Dirty());
  prefs::Save();
  // The file was removed by hand above, so it would be back if Save had written anything.
  EXPECT_FALSE(std::filesystem::exists(main));
}

TEST_F(PrefsTest, WorksInMemoryUntilOpened) {
  prefs::SetInt("Coins", 3);
  EXPECT_EQ(prefs::GetInt("Coins"), 3);
  prefs::Save();
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  // Opening replaces the in-memory values with what the folder holds.
  prefs::Open(folder.path());
  EXPECT_FALSE(prefs::HasKey("Coins"));
}

// Writes past `bytes` fail as on a full disk, until the scope ends.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    // Comes before the limit is lowered, because the default action of SIGXFSZ ends the process.
    old_signal_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the process
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    // Only the soft limit drops. The hard limit stays, so an unprivileged process may raise the
    // soft one again in the destructor.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~ScopedFileSizeLimit() {
    // The reverse of the constructor's order: the signal stays ignored for as long as the small
    // limit is in force.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }

 private:
  // Both saved settings belong to the whole process, so the limit hits every file it writes; keep
  // the scope tight around the save under test.
  rlimit old_{};
  void (*old_signal_)(int) = nullptr;
};

TEST_F(PrefsTest, FailedSaveKeepsChangesPendingAndTheLastSaveIntact) {
  prefs::Open(folder.path());
  prefs::SetInt("Coins", 1);
  prefs::Save();
  const std::string saved = ReadRaw(folder / "prefs.json");
  prefs::SetInt("Coins", 2);
  {
    // A full disk: no file may grow past a few bytes.
    ScopedFileSizeLimit limit(4);
    prefs::Save();
  }
  EXPECT_TRUE(prefs::Dirty());
  EXPECT_NE(LogText().find("cannot save"), std::string::npos) << LogText();
  EXPECT_EQ(ReadRaw(folder / "prefs.json"), saved);

  // Nothing is set again before this call: the 2 left pending by the failed save must be enough
  // for it to write.
  prefs::Save();
  EXPECT_FALSE(prefs::Dirty());
  Reopen();
  EXPECT_EQ(prefs::GetInt("Coins"), 2);
}

}  // namespace
