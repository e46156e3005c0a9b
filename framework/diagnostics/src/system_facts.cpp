/*
 * Collects processor, system and memory facts from Linux kernel files and system calls. The first
 * request reads them all into process-wide state, and later requests return the same record.
 * Sources that cannot be read leave a zero, a count of one processor or the word "unknown", so the
 * caller can print the record as it is.
 */
#include "system_facts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/process_state.h"

namespace Tesk::Diagnostics {
namespace {

// The first line of a file under /proc or /sys, empty when it cannot be read.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Parsing stops at the first character that is no digit, and text without a number gives 0. An
// unreadable file, which FirstLine returns as empty, therefore counts as 0 too.
long long ToNumber(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (...) {
    return 0;
  }
}

// The kernel file is in kHz, so 3600000 becomes 3600 MHz. In cpuinfo the first matching line
// decides, whatever the other cores run at.
int Frequency() {
  // The rated maximum where the kernel reports it, else the current clock of cpuinfo.
  if (long long khz = ToNumber(FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")))
    return int(khz / 1000);
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("cpu MHz", 0) != 0) continue;
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      try {
        return int(std::stod(line.substr(colon + 1)));
      } catch (...) {
        return 0;
      }
    }
  }
  return 0;
}

std::string OperatingSystem() {
  std::string name;
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    // 12 is the length of "PRETTY_NAME=".
    name = line.substr(12);
    std::erase(name, '"');
  }
  utsname u{};
  if (uname(&u) == 0) {
    std::string kernel = std::string(u.sysname) + " " + u.release;
    // A name X and a kernel "Linux 6.1" give "X (Linux 6.1)"; without a name the kernel stands
    // alone.
    name = name.empty() ? kernel : name + " (" + kernel + ")";
  }
  return name.empty() ? "unknown" : name;
}

int SystemMemory() {
  long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
  // The cast comes before the product, which would overflow a 32-bit long: 4194304 pages of 4096
  // bytes are 16384 MB.
  return pages > 0 && page > 0 ? int((long long)pages * page / (1024 * 1024)) : 0;
}

// The dedicated memory of the first graphics card that reports it.
int GraphicsMemory() {
  std::error_code ec;
  // With the error code, a missing directory gives an empty loop instead of an exception.
  for (const auto& card : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
    long long bytes = ToNumber(FirstLine((card.path() / "device/mem_info_vram_total").string()));
    if (bytes > 0) return int(bytes / (1024 * 1024));
  }
  return 0;
}

struct Facts {
  SystemFacts facts;
  bool read = false;
};

}  // namespace

const SystemFacts& systemFacts() {
  Facts& f = eng::ProcessState::Get<Facts>();
  if (!f.read) {
    // Facts that came out as zero are not read again either.
    f.read = true;
    f.facts.processorCount = int(std::max(1u, std::thread::hardware_concurrency()));
    f.facts.processorFrequency = Frequency();
    f.facts.operatingSystem = OperatingSystem();
    f.facts.systemMemorySize = SystemMemory();
    f.facts.graphicsMemorySize = GraphicsMemory();
  }
  return f.facts;
}

}  // namespace Tesk::Diagnostics
