/*
 * Checks where the engine places its data and cache folders, and how its file calls write, read,
 * limit and delete. The path tests call Init with a folder or with changed environment variables,
 * then compare the paths reported and look for the folders on disk. The file tests work mostly in
 * a temporary folder and list it afterwards to catch leftover temporary files. Paths, environment
 * and log settings belong to the whole process, so a test that changes the environment or adds a
 * log listener has to undo that before its local variables go.
 */
#include "engine/core/paths.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one scope and puts the old values back.
class ScopedEnv {
 public:
  // Saves the old value before changing it, as a copy, because the text getenv points to may not
  // survive the next setenv. An unset variable is saved as no value, which keeps it apart from one
  // set to the empty string. A null value clears the variable.
  void Set(const char* name, const char* value) {
    const char* old = getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // Goes backwards so that a name set twice ends with its first saved value: with x saved first
    // and y second, y is put back and then x.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PathsTest, DataDirHoldsBothFolders) {
  TempFolder root;
  eng::Paths::Init("fieldshot", root / "run");
  EXPECT_EQ(eng::Paths::persistentDataPath(), root / "run/data");
  EXPECT_EQ(eng::Paths::temporaryCachePath(), root / "run/cache");
  EXPECT_TRUE(fs::is_directory(root / "run/data"));
  EXPECT_TRUE(fs::is_directory(root / "run/cache"));
}

TEST(PathsTest, XdgFoldersAndTheirFallbacks) {
  TempFolder root;
  // Named strings, because the cases keep bare pointers into them and they must outlive the table.
  const std::string xdg_data = root / "xdg-data", xdg_cache = root / "xdg-cache";
  const std::string home = root / "home";
  struct Case {
    const char* name;
    const char* data_env;
    const char* cache_env;
    std::string data, cache;
  };
  const Case cases[] = {
      {"both set", xdg_data.c_str(), xdg_cache.c_str(), xdg_data + "/game", xdg_cache + "/game"},
      {"unset", nullptr, nullptr, home + "/.local/share/game", home + "/.cache/game"},
      {"empty", "", "", home + "/.local/share/game", home + "/.cache/game"},
      // Relative XDG paths are to be ignored.
      {"relative", "rel/data", "rel/cache", home + "/.local/share/game", home + "/.cache/game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created inside the loop, so each case starts from the real environment and not from the one
    // before.
    ScopedEnv env;
    // Points the fallback folders into the temporary root; without it the unset, empty and
    // relative cases would create folders in the real home.
    env.Set("HOME", home.c_str());
    env.Set("XDG_DATA_HOME", c.data_env);
    env.Set("XDG_CACHE_HOME", c.cache_env);
    eng::Paths::Init("game");
    EXPECT_EQ(eng::Paths::persistentDataPath(), c.data);
    EXPECT_EQ(eng::Paths::temporaryCachePath(), c.cache);
    EXPECT_TRUE(fs::is_directory(c.data));
    EXPECT_TRUE(fs::is_directory(c.cache));
  }
}

TEST(PathsTest, AssetsPathCanBeMoved) {
  eng::Paths::SetAssetsPath("/opt/fieldshot/assets");
  EXPECT_EQ(eng::Paths::assetsPath(), "/opt/fieldshot/assets");
}

// Well above the longest text written here, 200000 bytes, so the limit plays no part in the tests
// that use it.
constexpr eng::ReadLimit kAnything{eng::ReadLimits::kMiB, "a test file"};

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // A directory iterator promises no order, so comparing against a fixed list needs the sort.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FilesTest, WriteReadDelete) {
  TempFolder root;
  const std::string path = root / "a/b/c.bin";  // the folders do not exist yet
  // The length is given because the text holds a zero byte: without it the string would end after
  // "one". The last byte is not valid UTF-8, so any treatment as text would show.
  const std::string data("one\0two\xff", 8);
  ASSERT_TRUE(eng::Files::Write(path, data));
  EXPECT_EQ(eng::Files::Read(path, kAnything), data);
  // Shorter than what it replaces, so any old bytes left at the end would show up in the read.
  ASSERT_TRUE(eng::Files::Write(path, "shorter"));
  EXPECT_EQ(eng::Files::Read(path, kAnything), "shorter");
  EXPECT_EQ(Names(root / "a/b"), std::vector<std::string>{"c.bin"}) << "no temporary file left";

  EXPECT_TRUE(eng::Files::Delete(path));
  EXPECT_FALSE(eng::Files::Exists(path));
  // A second delete has nothing to remove and must say so.
  EXPECT_FALSE(eng::Files::Delete(path));
  EXPECT_EQ(eng::Files::Read(path, kAnything), std::nullopt);
}

TEST(FilesTest, ReadsUpToTheLimitAndRefusesMore) {
  TempFolder root;
  WriteRaw(root / "ten", "0123456789");
  WriteRaw(root / "eleven", "0123456789A");
  WriteRaw(root / "empty", "");
  // The limit is inclusive: ten bytes are read, eleven are refused.
  const eng::ReadLimit ten{10, "a test file"};
  struct Case {
    std::string path;
    std::optional<std::string> text;
    std::string why;  // empty when read
  } cases[] = {
      {root / "ten", "0123456789", ""},
      {root / "empty", "", ""},
      {root / "eleven", std::nullopt, "over 10 bytes, the limit for a test file"},
      // A device that never ends and states no size.
      {"/dev/zero", std::nullopt, "over 10 bytes, the limit for a test file"},
      {root / "missing", std::nullopt, "No such file or directory"},
      {root.path(), std::nullopt, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    // An empty file gives an empty string and a failure gives no value, so callers can tell them
    // apart. The reason must stay empty on success.
    EXPECT_EQ(eng::Files::Read(c.path, ten, &why), c.text);
    EXPECT_EQ(why, c.why);
  }
}

TEST(FilesTest, AFileOverItsLimitIsLoggedWhenTheCallerAsksNoReason) {
  std::vector<std::string> errors;
  eng::log::SetConsole(false);
  eng::log::AddListener([&](eng::log::Level level, std::string_view line) {
    if (level == eng::log::Level::Error) errors.emplace_back(line);
  });
  EXPECT_EQ(eng::Files::Read("/dev/zero", eng::ReadLimits::kSkeleton), std::nullopt);
  // A missing file gives no value either, but is not logged; the single expected line below comes
  // from the oversized read.
  EXPECT_EQ(eng::Files::Read("/no/such/file", eng::ReadLimits::kSkeleton), std::nullopt);
  // The listener writes into the local list of errors, so it has to be removed before that list is
  // destroyed.
  eng::ProcessState::Clear();
  EXPECT_EQ(errors, std::vector<std::string>{
                        "Files: cannot read /dev/zero: over 4 MB, the limit for a skeleton file"});
}

TEST(FilesTest, FailuresGiveEmptyResults) {
  TempFolder root;
  eng::log::SetConsole(false);
  WriteRaw(root / "file", "x");
  // The path needs a folder where a plain file already stands, so neither the write nor the folder
  // call can succeed.
  EXPECT_FALSE(eng::Files::Write(root / "file/below", "y")) << "a file is not a folder";
  EXPECT_FALSE(eng::Files::MakeFolders(root / "file/below"));
  EXPECT_FALSE(eng::Files::Write(root.path(), "y")) << "cannot replace a folder";
  EXPECT_EQ(Names(root.path()), std::vector<std::string>{"file"}) << "no temporary file left";
  eng::log::SetConsole(true);
}

// Writers of one path each use a temporary file of their own, so the path always holds one
// whole text, never a mix or a truncated one.
TEST(FilesTest, WritersOfOnePathAtOnceLeaveOneWholeText) {
  TempFolder root;
  const std::string path = root / "shared.txt";
  std::vector<std::string> texts;
  // Each text is one letter repeated, so a mix of two writers or a shortened text equals none of
  // the four.
  for (char c : std::string("abcd")) texts.push_back(std::string(200000, c));
  std::vector<std::thread> writers;
  std::atomic<bool> torn{false};
  for (const std::string& text : texts) {
    writers.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(eng::Files::Write(path, text));
        auto now = eng::Files::Read(path, kAnything);
        // Another thread may have written in between, so any of the whole texts is accepted, not
        // just this thread's own.
        if (!now || std::find(texts.begin(), texts.end(), *now) == texts.end()) torn = true;
      }
    });
  }
  // All threads must end before the flag is judged, and before the texts and the path they refer
  // to go away.
  for (auto& w : writers) w.join();
  EXPECT_FALSE(torn);
  EXPECT_EQ(Names(root.path()), std::vector<std::string>{"shared.txt"});
}

}  // namespace
