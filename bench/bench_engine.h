// The engine as the benchmarks run it: a virtual 0.02 s clock, a fixed seed, a scratch data
// folder, quiet logs and one empty active scene.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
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
  o.draw_every_frame = window;  // a benchmark with a window times drawing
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

// The console table, keeping by each benchmark's name (with its arguments:
// "Step/cold:1/manual_time") the seconds per iteration of every repetition and the largest
// value each of its counters took, to print against a floor after the table.
class SecondsReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> seconds;
  std::map<std::string, std::map<std::string, double>> counters;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const std::string name = run.benchmark_name();
      seconds[name].push_back(run.real_accumulated_time / double(run.iterations));
      for (const auto& [key, counter] : run.counters) {
        auto [it, fresh] = counters[name].try_emplace(key, counter.value);
        if (!fresh) it->second = std::max(it->second, double(counter.value));
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The median repetition's seconds per iteration; 0 when `name` did not run.
  double Median(const std::string& name) const {
    auto it = seconds.find(name);
    if (it == seconds.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  }
};

// Runs the benchmarks into `reporter`, then shuts the engine down. Without options, in 5
// repetitions in shuffled order, so that a busy machine weighs on all of them alike.
inline void RunInterleaved(int argc, char** argv, SecondsReporter& reporter) {
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (argc == 1) args.insert(args.end(), {repetitions, interleave});
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  eng::Engine::Shutdown();
}

}  // namespace bench
