// The engine as the benchmarks run it: a virtual 0.02 s clock, a fixed seed, a scratch data
// folder, quiet logs and one empty active scene.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace bench {

// Without a window unless the caller asks for one (then headless at `width` × `height`).
inline eng::EngineOptions Options(bool window = false, int width = 1280, int height = 720) {
  eng::EngineOptions o;
  o.window = window;
  o.headless = window;
  o.width = width;
  o.height = height;
  o.fixed_dt = 0.02;
  o.seed_set = true;
  o.open_log_file = false;
  o.data_dir = (std::filesystem::temp_directory_path() / "fieldshot-bench").string();
  return o;
}

inline void StartEngine(const eng::EngineOptions& options = Options()) {
  eng::log::SetConsole(false);
  eng::Engine::Init(options);
  eng::SceneManager::SetActiveScene(eng::SceneManager::CreateScene("Bench"));
}

// The console table, keeping each benchmark's seconds per iteration by its name (with its
// arguments: "Step/cold:1/manual_time"), to print against a floor after the table.
class SecondsReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace bench
