#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace eng {
namespace {

constexpr int kBusyTries = 20;
constexpr useconds_t kBusyPauseMicroseconds = 10'000;  // 0.2 s in all

}  // namespace

std::optional<std::string> FolderLock::Take(const std::string& folder, const std::string& program) {
  if (fd_ >= 0 && folder == folder_) return std::nullopt;
  Release();
  std::string path = folder + "/instance.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::Warning("cannot lock the data folder " + folder + ": " + std::strerror(errno));
    return std::nullopt;
  }
  // flock, not fcntl: the lock belongs to this open file, and a close of another descriptor
  // of the same file elsewhere in the process does not drop it. A child process this one is
  // starting holds a copy of the last run's lock until it has started its program, so a lock
  // still held is asked for again for a short while before the folder counts as in use.
  int busy_tries = 0;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int why = errno;
    if (why == EWOULDBLOCK && ++busy_tries < kBusyTries) {
      ::usleep(kBusyPauseMicroseconds);
      continue;
    }
    ::close(fd);
    if (why == EWOULDBLOCK)
      return "the data folder " + folder + " is in use by another running " + program +
             "; give each its own --data-dir";
    log::Warning("cannot lock the data folder " + folder + ": " + std::strerror(why));
    return std::nullopt;
  }
  fd_ = fd;
  folder_ = folder;
  return std::nullopt;
}

void FolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  folder_.clear();
}

}  // namespace eng
