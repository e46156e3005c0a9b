#include "engine/core/paths.h"

#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one scope and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    const char* old = getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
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
    ScopedEnv env;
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

TEST(FilesTest, WriteReadDelete) {
  TempFolder root;
  const std::string path = root / "a/b/c.bin";  // the folders do not exist yet
  const std::string data("one\0two\xff", 8);
  ASSERT_TRUE(eng::Files::Write(path, data));
  EXPECT_EQ(eng::Files::Read(path), data);
  ASSERT_TRUE(eng::Files::Write(path, "shorter"));
  EXPECT_EQ(eng::Files::Read(path), "shorter");
  EXPECT_FALSE(eng::Files::Exists(path + ".tmp"));

  EXPECT_TRUE(eng::Files::Delete(path));
  EXPECT_FALSE(eng::Files::Exists(path));
  EXPECT_FALSE(eng::Files::Delete(path));
  EXPECT_EQ(eng::Files::Read(path), std::nullopt);
}

TEST(FilesTest, FailuresGiveEmptyResults) {
  TempFolder root;
  eng::log::SetConsole(false);
  EXPECT_EQ(eng::Files::Read(root.path()), std::nullopt) << "a folder is not a file";
  WriteRaw(root / "file", "x");
  EXPECT_FALSE(eng::Files::Write(root / "file/below", "y")) << "a file is not a folder";
  EXPECT_FALSE(eng::Files::MakeFolders(root / "file/below"));
  EXPECT_FALSE(eng::Files::Write(root.path(), "y")) << "cannot replace a folder";
  EXPECT_FALSE(eng::Files::Exists(root.path() + ".tmp"));
  eng::log::SetConsole(true);
}

}  // namespace
