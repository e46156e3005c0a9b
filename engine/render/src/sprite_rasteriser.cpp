#include "sprite_rasteriser.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/process_state.h"

namespace eng {

struct SvgRasterJob {
  enum class Stage { Queued, Drawing, Done, Taken };
  std::shared_ptr<const std::string> svg;
  int w = 0, h = 0;
  Stage stage = Stage::Queued;
  SurfacePtr pixels;
};

namespace SpriteRasteriser {
namespace {

// A few workers: the art is a handful of large images, and the main thread still runs.
constexpr unsigned kMaxWorkers = 4;

// The cores this process may run on: fewer than the machine has when it is pinned to some,
// and more workers than that only take turns with the main thread.
unsigned CoresAllowed() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return unsigned(CPU_COUNT(&set));
  return std::max(std::thread::hardware_concurrency(), 1u);
}

struct State;
void Work(State& s);

// Workers stop with the engine, before the libraries they call shut down. The queued jobs
// are dropped; a dropped job still rasterises when taken.
struct StopAtShutdown final : EngineSystem {
  void Shutdown() override;
};

struct State {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::shared_ptr<SvgRasterJob>> queue;
  std::vector<std::thread> workers;
  bool stopping = false;
  StopAtShutdown stop;
  // The engine's shutdown stops them first; workers started after it (by a sprite loaded as
  // the world goes) stop here, before the state they use is gone.
  ~State() { StopWorkers(); }

  void StartWorkers() {
    if (!workers.empty()) return;
    unsigned cores = CoresAllowed();
    unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxWorkers);
    for (unsigned i = 0; i < count; ++i) workers.emplace_back(Work, std::ref(*this));
    Engine::RemoveSystem(&stop);
    Engine::AddSystem(&stop);
  }

  void StopWorkers() {
    std::vector<std::thread> stopped;
    {
      std::lock_guard lock(mutex);
      stopping = true;
      queue.clear();
      stopped.swap(workers);
      changed.notify_all();
    }
    for (auto& w : stopped) w.join();
    std::lock_guard lock(mutex);
    stopping = false;
  }
};

State& S() { return ProcessState::Get<State>(); }

void StopAtShutdown::Shutdown() { S().StopWorkers(); }

void Draw(SvgRasterJob& job) { job.pixels = RasteriseSvg(*job.svg, job.w, job.h); }

// Draws the first job still queued, with `lock` held on entry and on return; false when none
// is. The job is left done, for whoever takes it.
bool DrawNextQueued(State& s, std::unique_lock<std::mutex>& lock) {
  while (!s.queue.empty()) {
    std::shared_ptr<SvgRasterJob> job = std::move(s.queue.front());
    s.queue.pop_front();
    if (job->stage != SvgRasterJob::Stage::Queued) continue;  // taken by its first draw
    job->stage = SvgRasterJob::Stage::Drawing;
    lock.unlock();
    Draw(*job);
    lock.lock();
    job->stage = SvgRasterJob::Stage::Done;
    s.changed.notify_all();
    return true;
  }
  return false;
}

// A worker reaches its state only through `s`: it never asks for process state, which the
// main thread may be clearing.
void Work(State& s) {
  std::unique_lock lock(s.mutex);
  while (true) {
    s.changed.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
    if (s.stopping) return;
    DrawNextQueued(s, lock);
  }
}

}  // namespace

std::shared_ptr<SvgRasterJob> Queue(std::shared_ptr<const std::string> svg, int w, int h) {
  auto job = std::make_shared<SvgRasterJob>();
  job->svg = std::move(svg);
  job->w = w;
  job->h = h;
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.StartWorkers();
  s.queue.push_back(job);
  s.changed.notify_one();
  return job;
}

SurfacePtr Take(SvgRasterJob& job) {
  State& s = S();
  std::unique_lock lock(s.mutex);
  if (job.stage == SvgRasterJob::Stage::Queued) {
    job.stage = SvgRasterJob::Stage::Drawing;
    lock.unlock();
    Draw(job);
    lock.lock();
  } else {
    // A worker is drawing it: the jobs queued behind it are the art drawn next, so the wait
    // goes into those.
    while (job.stage == SvgRasterJob::Stage::Drawing)
      if (!DrawNextQueued(s, lock)) s.changed.wait(lock);
  }
  job.stage = SvgRasterJob::Stage::Taken;
  return std::move(job.pixels);
}

int workerCount() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return int(s.workers.size());
}

bool TakeIfDone(SvgRasterJob& job, SurfacePtr* pixels) {
  std::lock_guard lock(S().mutex);
  if (job.stage != SvgRasterJob::Stage::Done) return false;
  job.stage = SvgRasterJob::Stage::Taken;
  *pixels = std::move(job.pixels);
  return true;
}

}  // namespace SpriteRasteriser
}  // namespace eng
