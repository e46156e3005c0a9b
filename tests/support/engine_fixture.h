// A headless engine on a virtual clock for tests: no window, a temp data folder, and the
// log captured instead of printed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("fieldshot-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    StartRun();
  }
  void TearDown() override {
    EndRun();
    std::filesystem::remove_all(dir_);
  }
  // Ends this engine run and starts the next on the same data folder, as the program's next
  // launch would: the state of every module is fresh, stored preferences and files remain.
  void NextRun() {
    EndRun();
    StartRun();
  }
  virtual void Configure(eng::EngineOptions&) {}
  // A fixture's own set-up of every engine run, the first and each NextRun: before the
  // engine starts (module settings it reads at start), and once it has started.
  virtual void BeforeStart() {}
  virtual void Started() {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }
  // Runs frames until `done` holds, at most `max_frames` of them; whether it held.
  // `after_frame` runs after each (a fixture's own step, or a pause for other threads).
  bool FramesUntil(const std::function<bool()>& done, int max_frames,
                   const std::function<void()>& after_frame = {}) {
    for (int i = 0; i < max_frames && !done(); ++i) {
      eng::Engine::Frame();
      if (after_frame) after_frame();
    }
    return done();
  }
  // Lines logged at `level` that contain `text`.
  int Logged(eng::log::Level level, std::string_view text) const {
    int n = 0;
    for (auto& l : lines)
      if (l.first == level && l.second.find(text) != std::string::npos) ++n;
    return n;
  }
  std::string dataDir() const { return dir_.string(); }

  std::vector<std::pair<eng::log::Level, std::string>> lines;

 private:
  void StartRun() {
    eng::log::SetConsole(false);
    eng::log::AddListener([this](eng::log::Level level, std::string_view line) {
      lines.push_back({level, std::string(line)});
    });
    eng::EngineOptions o;
    o.window = false;
    o.fixed_dt = 0.02;
    o.seed = 1;
    o.seed_set = true;
    o.data_dir = dir_.string();
    o.open_log_file = false;
    // Pixel checks are written against it, and a GL driver leaves allocations at unload that the
    // leak checker cannot attribute; tests of the accelerated renderer ask for it.
    o.renderer = eng::RendererChoice::Software;
    Configure(o);
    BeforeStart();
    auto error = eng::Engine::Init(o);
    ASSERT_FALSE(error) << *error;
    eng::SceneManager::SetActiveScene(eng::SceneManager::CreateScene("Test"));
    Started();
  }
  // The shutdown takes the listener and the console setting with the rest of the state.
  void EndRun() { eng::Engine::Shutdown(); }

  std::filesystem::path dir_;
  inline static int counter_ = 0;
};

}  // namespace test
