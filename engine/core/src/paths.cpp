#include "engine/core/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace fs = std::filesystem;

namespace eng::Paths {
namespace {

struct State {
  std::string product;  // the installed assets are in share/<product>
  std::string data;
  std::string cache;
  std::string assets;
  bool assets_chosen = false;
  bool assets_given = false;  // by SetAssetsPath, not found
};

// After the engine shuts down the folders are unknown again until the next start.
State& S() { return ProcessState::Get<State>(); }

// An XDG variable counts only when it holds an absolute path, as the XDG rules say.
std::optional<std::string> XdgFolder(const char* variable) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return std::string(value);
  return std::nullopt;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0]) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

void Create(const std::string& folder) {
  if (!Files::MakeFolders(folder)) log::Error("Paths: cannot create the folder " + folder);
}

}  // namespace

void Init(std::string_view product, std::optional<std::string> data_dir) {
  State& s = S();
  s.product = product;
  if (!s.assets_given) s.assets_chosen = false;  // found again, with the product's folder
  if (data_dir) {
    s.data = (fs::path(*data_dir) / "data").string();
    s.cache = (fs::path(*data_dir) / "cache").string();
  } else {
    std::string home = HomeFolder();
    fs::path data = XdgFolder("XDG_DATA_HOME").value_or(home + "/.local/share");
    fs::path cache = XdgFolder("XDG_CACHE_HOME").value_or(home + "/.cache");
    s.data = (data / product).string();
    s.cache = (cache / product).string();
  }
  Create(s.data);
  Create(s.cache);
}

const std::string& persistentDataPath() { return S().data; }
const std::string& temporaryCachePath() { return S().cache; }

// The assets folder: $FIELDSHOT_ASSETS, else an "assets" folder beside the program (a
// copied build), else share/<product> beside the program's bin folder (an installed copy,
// wherever its prefix is), else the source tree's, which a build from source runs with.
static std::string FindAssets(const std::string& product) {
  const char* env = std::getenv("FIELDSHOT_ASSETS");
  if (env && env[0]) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path bin = exe.parent_path();
    std::vector<fs::path> folders = {bin / "assets"};
    if (!product.empty()) folders.push_back(bin.parent_path() / "share" / product);
    for (const fs::path& folder : folders)
      if (fs::is_directory(folder / "settings", ec)) return folder.string();
  }
#ifdef FIELDSHOT_SOURCE_ASSETS
  if (fs::is_directory(FIELDSHOT_SOURCE_ASSETS, ec)) return FIELDSHOT_SOURCE_ASSETS;
#endif
  return "assets";
}

const std::string& assetsPath() {
  State& s = S();
  if (!s.assets_chosen) {
    s.assets = FindAssets(s.product);
    s.assets_chosen = true;
  }
  return s.assets;
}

void SetAssetsPath(std::string_view path) {
  State& s = S();
  s.assets = path;
  s.assets_chosen = s.assets_given = true;
}

}  // namespace eng::Paths

namespace eng::Files {
namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(size_t(n));
  }
  return true;
}

// Makes a rename inside `folder` survive a power cut.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> Read(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buffer[16384];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  bool failed = std::ferror(f);  // a folder opens but cannot be read
  std::fclose(f);
  if (failed) return std::nullopt;
  return text;
}

// The data is on disk before the rename, and the rename is on disk before we return, so
// after a crash the path holds either the old file or the whole new one.
bool Write(const std::string& path, std::string_view data) {
  fs::path target(path);
  fs::path folder = target.parent_path();
  if (!folder.empty() && !MakeFolders(folder.string())) {
    log::Warning("Files: cannot create the folder for " + path);
    return false;
  }
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  if (ok) {
    ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
  }
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    log::Warning("Files: cannot write " + path + ": " + std::strerror(errno));
    if (fd >= 0) ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool Delete(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

}  // namespace eng::Files
