#include "engine/core/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

// A temporary file is named <path>.tmp-<process id>-<count>.
constexpr const char* kTemporaryMark = ".tmp-";

struct TemporaryCount {
  std::atomic<unsigned> next{0};
};

// A new file beside `path` that no other writer uses; a name left by a dead process of the
// same id is passed over.
int CreateTemporary(const std::string& path, std::string& temp) {
  std::atomic<unsigned>& count = ProcessState::Get<TemporaryCount>().next;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(count++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// "16 MB", "4 KB" or "300 bytes".
std::string SizeText(size_t bytes) {
  if (bytes >= ReadLimits::kMiB && bytes % ReadLimits::kMiB == 0)
    return std::to_string(bytes / ReadLimits::kMiB) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
  return std::to_string(bytes) + " bytes";
}

// Reads in pieces and stops one byte past the limit: a file's stated size is no guide for
// devices and pipes (/dev/zero states none and never ends). On failure `why` is the
// system's reason, or empty when the file is over the limit.
std::optional<std::string> ReadUpTo(const std::string& path, size_t limit, std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    text.reserve(std::min(size_t(info.st_size), limit + 1));
  char buffer[16384];
  bool failed = false;
  while (!failed && text.size() <= limit) {
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit + 1 - text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) break;
    failed = n < 0;
    if (failed)
      why = std::strerror(errno);  // a folder opens but cannot be read
    else
      text.append(buffer, size_t(n));
  }
  ::close(fd);
  if (failed || text.size() > limit) return std::nullopt;
  return text;
}

}  // namespace

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> Read(const std::string& path, const ReadLimit& limit,
                                std::string* error) {
  std::string why;
  std::optional<std::string> text = ReadUpTo(path, limit.bytes, why);
  if (text) return text;
  bool over = why.empty();
  if (over) why = "over " + SizeText(limit.bytes) + ", the limit for " + limit.kind;
  if (error)
    *error = why;
  else if (over)
    log::Error("Files: cannot read " + path + ": " + why);
  return std::nullopt;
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
  std::string temp;
  int fd = CreateTemporary(path, temp);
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

void DeleteTemporaries(const std::string& path) {
  fs::path target(path);
  std::string prefix = target.filename().string() + kTemporaryMark;
  std::error_code ec;
  fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().starts_with(prefix)) fs::remove(entry.path(), ec);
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
