// The engine as the benchmarks run it: a virtual 0.02 s clock, a fixed seed, a scratch data
// folder, quiet logs and one empty active scene.
#pragma once

#include <filesystem>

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

}  // namespace bench
