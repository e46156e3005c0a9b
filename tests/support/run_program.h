// Runs the fieldshot program with arguments, as a user or a script would, and reads and
// compares what it leaves behind.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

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

// A fresh folder for each test's runs, removed after it.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir =
        std::filesystem::temp_directory_path() / ("fieldshot-" + std::to_string(::getpid()) + "-" +
                                                  info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  std::filesystem::path dir;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A discarded value when the file is missing or not JSON.
inline nlohmann::json ReadJson(const std::filesystem::path& path) {
  return nlohmann::json::parse(ReadText(path), nullptr, false);
}

// The paths at which two dumps differ; `first` and `second` name the runs in the messages.
inline void DumpDifferences(const nlohmann::json& a, const nlohmann::json& b, const std::string& at,
                            std::vector<std::string>& out, const char* first = "the first run",
                            const char* second = "the replay") {
  if (a.is_object() && b.is_object()) {
    for (auto& [key, value] : a.items())
      if (!b.contains(key)) out.push_back(at + "/" + key + " only in " + first);
    for (auto& [key, value] : b.items()) {
      if (!a.contains(key))
        out.push_back(at + "/" + key + " only in " + second);
      else
        DumpDifferences(a[key], value, at + "/" + key, out, first, second);
    }
  } else if (a.is_array() && b.is_array() && a.size() == b.size()) {
    for (size_t i = 0; i < a.size(); ++i)
      DumpDifferences(a[i], b[i], at + "/" + std::to_string(i), out, first, second);
  } else if (a != b) {
    out.push_back(at + ": " + a.dump() + " vs " + b.dump());
  }
}

}  // namespace test
