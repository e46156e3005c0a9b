/*
 * Takes the current figure from /proc and the peak from getrusage, giving 0 when a read fails.
 */
#include "resident_memory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace bot {

long ResidentKilobytes() {
  int fd = ::open("/proc/self/statm", O_RDONLY);
  if (fd < 0) return 0;
  char text[128];
  ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  char* at = text;
  std::strtol(at, &at, 10);  // total size; resident follows
  long pages = std::strtol(at, nullptr, 10);
  // statm counts pages: with 4096-byte pages, 2500 resident pages give 2500 * 4 = 10000 kB.
  return pages * (::sysconf(_SC_PAGESIZE) / 1024);
}

long PeakResidentKilobytes() {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss;
}

}  // namespace bot
