#include "sprite_rasteriser.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

struct SvgRasterJob {
  enum class Stage { Queued, Drawing, Done, Taken };
  std::string svg;
  int w = 0, h = 0;
  Stage stage = Stage::Queued;
  SurfacePtr pixels;
};

namespace SpriteRasteriser {
namespace {

// A few workers: the art is a handful of large images, and the main thread still runs.
constexpr unsigned kMaxWorkers = 4;

struct State {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::shared_ptr<SvgRasterJob>> queue;
  std::vector<std::thread> workers;
  bool stopping = false;
};

// Never destroyed: a worker may still be drawing while the program exits.
State& S() {
  static State* s = new State();
  return *s;
}

// Workers stop with the engine, before the libraries they call shut down.
struct StopAtShutdown final : EngineSystem {
  void Shutdown() override { Stop(); }
};
StopAtShutdown g_stop;

// Rasterising allocates only through the C allocator, so a worker busy during a steady
// frame leaves that frame's count of C++ allocations unchanged.
void Draw(SvgRasterJob& job) { job.pixels = RasteriseSvg(job.svg, job.w, job.h); }

void Work() {
  State& s = S();
  std::unique_lock lock(s.mutex);
  while (true) {
    s.changed.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
    if (s.stopping) return;
    std::shared_ptr<SvgRasterJob> job = std::move(s.queue.front());
    s.queue.pop_front();
    if (job->stage != SvgRasterJob::Stage::Queued) continue;  // taken by its first draw
    job->stage = SvgRasterJob::Stage::Drawing;
    lock.unlock();
    Draw(*job);
    lock.lock();
    job->stage = SvgRasterJob::Stage::Done;
    s.changed.notify_all();
  }
}

void StartWorkers(State& s) {
  if (!s.workers.empty()) return;
  unsigned cores = std::thread::hardware_concurrency();
  unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxWorkers);
  for (unsigned i = 0; i < count; ++i) s.workers.emplace_back(Work);
  Engine::RemoveSystem(&g_stop);
  Engine::AddSystem(&g_stop);
}

}  // namespace

std::shared_ptr<SvgRasterJob> Queue(std::string svg, int w, int h) {
  auto job = std::make_shared<SvgRasterJob>();
  job->svg = std::move(svg);
  job->w = w;
  job->h = h;
  State& s = S();
  std::lock_guard lock(s.mutex);
  StartWorkers(s);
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
    s.changed.wait(lock, [&] { return job.stage != SvgRasterJob::Stage::Drawing; });
  }
  job.stage = SvgRasterJob::Stage::Taken;
  return std::move(job.pixels);
}

void Stop() {
  State& s = S();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
    s.queue.clear();
    workers.swap(s.workers);
    s.changed.notify_all();
  }
  for (auto& w : workers) w.join();
  std::lock_guard lock(s.mutex);
  s.stopping = false;
}

}  // namespace SpriteRasteriser
}  // namespace eng
