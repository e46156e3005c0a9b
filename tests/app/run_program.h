// Runs the fieldshot program with arguments, as a user or a script would.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test {

struct Result {
  int status = -1;
  std::string output;  // stdout and stderr together
};

inline Result RunProgram(const std::string& program, const std::string& args) {
  // The system's video and bus libraries, loaded and unloaded by SDL, leave allocations the
  // leak checker cannot attribute; our own code's leaks are checked by the unit tests.
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + program + " " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

}  // namespace test
