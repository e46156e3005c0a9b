// The whole program started in this test's process: the options every such run shares and the
// data folder it starts on.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/engine.h"

namespace test {

// A fresh, empty data folder named for the test and the process, removed when it goes.
class ProgramDataDir {
 public:
  explicit ProgramDataDir(std::string_view name)
      : path_(std::filesystem::temp_directory_path() /
              ("fieldshot-" + std::string(name) + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~ProgramDataDir() { std::filesystem::remove_all(path_); }
  ProgramDataDir(const ProgramDataDir&) = delete;
  ProgramDataDir& operator=(const ProgramDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Headless on fixed 0.02 s frames, seed 7, offline, no log file, the software renderer (it
// reads back the frame it showed), noon on 1 June 2026, on `data_dir`.
inline eng::EngineOptions HeadlessProgramOptions(const ProgramDataDir& data_dir) {
  eng::EngineOptions o;
  o.headless = true;
  o.fixed_dt = 0.02;
  o.seed = 7;
  o.seed_set = true;
  o.offline = true;
  o.open_log_file = false;
  o.renderer = eng::RendererChoice::Software;
  o.clock = eng::Clock::Parse("2026-06-01T12:00");
  o.data_dir = data_dir.path().string();
  return o;
}

inline void Frames(int n) {
  for (int i = 0; i < n; ++i) eng::Engine::Frame();
}

}  // namespace test
