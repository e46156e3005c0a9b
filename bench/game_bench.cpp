// The whole game under the bot, headless at 1280x720 on a 0.02 s virtual clock, on each
// renderer in fresh processes, with its floors measured in the same process: start to the first
// drawn menu frame; the cost of a frame of bot play with and without drawing (mean and 99th
// percentile); heap allocations per frame of play and per frame's drawing; peak resident
// memory; headless speed against real time. The floors: Box2D's own step of the game's world
// (timed inside the engine's step, so the bodies, their velocities, contacts and sleep are the
// game's own), and one frame's draw list (recorded as it was sent) sent again through raw SDL
// calls, presented and synced as the window presents the game's frames (glFinish on the
// offscreen GL). Prints one table a renderer; run by tools/bench.sh.
//
// bench_game [--start] [--renderer software|gpu]: both renderers unless one is named; with
// --start, the start-up figures alone.
#include <SDL.h>
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_scene.h"
#include "app/program.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/window.h"
#include "game/bot/bot.h"
#include "game/shell/game_manager.h"
#include "physics_world.h"
#include "resident_memory.h"
#include "support/alloc_counter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmFrames = 1500;  // into the first round, past the menu and the first shots
constexpr int kFrames = 3000;      // measured frames of each kind (a fifth of it drawn)
constexpr int kDrawnFrames = kFrames / 5;
constexpr double kFloorRatio = 1.5, kStartAnchorMs = 200, kSpeedAnchor = 200;
constexpr int kStartRuns = 9;  // fresh processes timed for the start-up figure

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// --- The draw list as the engine sends it, recorded on request. -------------------------------
struct DrawCall {
  SDL_Texture* texture;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  bool clip;
  SDL_Rect rect;
};
bool g_recording = false;
std::vector<DrawCall> g_calls;
bool g_clip = false;
SDL_Rect g_rect{};

}  // namespace

extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                                  const SDL_Vertex* vertices, int num_vertices, const int* indices,
                                  int num_indices) {
  using Fn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_RenderGeometry"));
  if (g_recording)
    g_calls.push_back(
        {texture, std::vector<SDL_Vertex>(vertices, vertices + num_vertices),
         indices ? std::vector<int>(indices, indices + num_indices) : std::vector<int>(), g_clip,
         g_rect});
  return real(renderer, texture, vertices, num_vertices, indices, num_indices);
}

extern "C" int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
  using Fn = int (*)(SDL_Renderer*, const SDL_Rect*);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_RenderSetClipRect"));
  g_clip = rect != nullptr;
  if (rect) g_rect = *rect;
  return real(renderer, rect);
}

// --- Box2D's own step of the game's world, timed where the engine calls it. -----------------
namespace {
double g_box2d_ms = 0;
}  // namespace

void b2World::Step(float dt, int32 velocity_iterations, int32 position_iterations) {
  using Fn = void (*)(b2World*, float, int32, int32);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "_ZN7b2World4StepEfii"));
  const auto t0 = Clock::now();
  real(this, dt, velocity_iterations, position_iterations);
  g_box2d_ms += Ms(Clock::now() - t0);
}

namespace {

// --- Phase timers: systems around the engine's drawing and around its physics world. --------
// The drawing's allocations are the main thread's: the GL driver's apart from the rest.
struct Stamp final : eng::EngineSystem {
  Clock::time_point fixed, render;
  long heap = 0, driver = 0;
  void FixedStep() override { fixed = Clock::now(); }
  void Render() override {
    render = Clock::now();
    heap = test::ThreadHeapAllocations();
    driver = test::ThreadDriverAllocations();
  }
};
struct Spent final : eng::EngineSystem {
  Stamp* start = nullptr;
  bool times_physics = false, times_drawing = false;
  double physics_ms = 0, draw_ms = 0;
  int steps = 0;
  std::vector<long> others, driver;  // each drawn frame's allocations
  void FixedStep() override {
    if (!times_physics) return;
    physics_ms += Ms(Clock::now() - start->fixed);
    ++steps;
  }
  void Render() override {
    if (!times_drawing) return;
    draw_ms += Ms(Clock::now() - start->render);
    const long d = test::ThreadDriverAllocations() - start->driver;
    driver.push_back(d);
    others.push_back(test::ThreadHeapAllocations() - start->heap - d);
  }
};
Stamp g_draw_start, g_physics_start;
Spent g_draw_spent, g_physics_spent;

struct Figures {
  double mean = 0, p99 = 0;
};
Figures Summary(std::vector<double>& ms) {
  Figures f;
  for (double m : ms) f.mean += m;
  f.mean /= double(ms.size());
  std::sort(ms.begin(), ms.end());
  f.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
  return f;
}

bool InMenu() {
  return GameManager::Instance() && GameManager::Instance()->currentLayout == Scenes::Menu;
}

long Median(std::vector<long> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double RawDrawMsPerFrame(eng::Window& window) {
  SDL_Renderer* renderer = window.renderer();
  const auto t0 = Clock::now();
  for (int i = 0; i < kFrames / 10; ++i) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const DrawCall& c : g_calls) {
      SDL_RenderSetClipRect(renderer, c.clip ? &c.rect : nullptr);
      SDL_RenderGeometry(renderer, c.texture, c.vertices.data(), int(c.vertices.size()),
                         c.indices.empty() ? nullptr : c.indices.data(), int(c.indices.size()));
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    window.Present();
  }
  return Ms(Clock::now() - t0) / (kFrames / 10);
}

void Row(const char* figure, double value, const char* unit, const char* against, double anchor,
         bool ok) {
  std::printf("| %-44s | %10.3f %-5s | %-22s %10.3f | %-4s |\n", figure, value, unit, against,
              anchor, ok ? "ok" : "MISS");
}

// Each process of the benchmark stores under a folder of its own.
std::filesystem::path DataDir(pid_t pid) {
  return std::filesystem::temp_directory_path() / ("fieldshot-game-bench-" + std::to_string(pid));
}

// As the program starts: the same steps as its main(), up to the first drawn menu frame. The
// GPU as the program takes it by default (auto), its renderer made for the first drawn frame;
// a start that fell back to the software renderer is not the GPU's.
bool StartGame(eng::RendererChoice renderer) {
  const bool gpu = renderer == eng::RendererChoice::Gpu;
  eng::log::SetConsole(false);
  eng::EngineOptions o;
  o.headless = true;
  o.draw_every_frame = true;  // the bench takes the window out of the frames it runs undrawn
  o.renderer = gpu ? eng::RendererChoice::Auto : eng::RendererChoice::Software;
  o.fixed_dt = 0.02;
  o.seed = 11;
  o.seed_set = true;
  o.offline = true;
  o.open_log_file = false;
  o.clock = eng::Clock::Parse("2026-06-01T12:00");
  o.start_scene = app::kGameSceneName;
  o.data_dir = DataDir(getpid()).string();
  std::filesystem::remove_all(o.data_dir);
  if (app::StartProgram(o, "bench", [] { eng::Engine::AddSystem(&g_draw_start); })) return false;
  if (!eng::Window::Get()) return false;
  bot::BotOptions bot_options;
  bot_options.enabled = true;
  bot::StartBot(bot_options);
  eng::Engine::Boot();
  while (!InMenu() && eng::Time::frameCount() < 1000) eng::Engine::Frame();
  return InMenu() && (!gpu || eng::Window::Get()->accelerated());
}

const char* Name(eng::RendererChoice renderer) {
  return renderer == eng::RendererChoice::Gpu ? "gpu" : "software";
}

// Runs this benchmark again with `args` after its own name, its output going to `out` (the
// parent's own stdout when negative); its pid, or -1.
pid_t SpawnSelf(std::vector<std::string> args, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  args.insert(args.begin(), "/proc/self/exe");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// Start-up in a fresh process of this benchmark, in wall-clock milliseconds from its spawn to
// the byte it writes after its first drawn menu frame; negative when it fails.
double StartInFreshProcess(eng::RendererChoice renderer) {
  int out[2];
  if (pipe(out) != 0) return -1;
  fcntl(out[0], F_SETFD, FD_CLOEXEC);
  const auto t0 = Clock::now();
  const pid_t pid = SpawnSelf({"--start-only", "--renderer", Name(renderer)}, out[1]);
  close(out[1]);
  double ms = -1;
  char byte = 0;
  if (pid > 0 && read(out[0], &byte, 1) == 1 && byte == '1') ms = Ms(Clock::now() - t0);
  close(out[0]);
  if (pid > 0) {
    waitpid(pid, nullptr, 0);
    std::filesystem::remove_all(DataDir(pid));
  }
  return ms;
}

// Start-up, each time in a fresh process: the kStartRuns that reached their first drawn menu
// frame, sorted.
std::vector<double> TimeStarts(eng::RendererChoice renderer) {
  std::vector<double> starts;
  for (int i = 0; i < kStartRuns; ++i)
    if (double ms = StartInFreshProcess(renderer); ms >= 0) starts.push_back(ms);
  std::sort(starts.begin(), starts.end());
  return starts;
}

unsigned CoresAllowed() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? unsigned(CPU_COUNT(&set)) : 0;
}

void Header() {
  std::printf("| %-44s | %-16s | %-33s | %-4s |\n", "figure", "value", "floor or anchor", "");
  std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(18, '-').c_str(),
              std::string(35, '-').c_str(), std::string(6, '-').c_str());
}

// The target is the software renderer's: the GPU's start loads its GL driver besides.
void StartRow(eng::RendererChoice renderer, const std::vector<double>& starts) {
  const double median = starts[starts.size() / 2];
  if (renderer == eng::RendererChoice::Software)
    Row("start to first drawn menu frame (median)", median, "ms", "target under", kStartAnchorMs,
        median < kStartAnchorMs);
  else
    Row("start to first drawn menu frame (median)", median, "ms", "-", 0, true);
}

void StartNote(const std::vector<double>& starts) {
  std::printf(
      "(start to the first drawn menu frame in %d fresh processes on %u cores, from spawn: "
      "%.1f to %.1f ms)\n",
      int(starts.size()), CoresAllowed(), starts.front(), starts.back());
}

// The figures of one renderer, in this process (its start-up alone with `start_only`); its
// table on stdout. Only the software renderer must be there.
int Measure(eng::RendererChoice renderer, bool start_only) {
  const std::vector<double> starts = TimeStarts(renderer);
  if (starts.empty() || (!start_only && !StartGame(renderer))) {
    std::printf("renderer %s: not available (no menu frame drawn with it)\n", Name(renderer));
    if (!start_only) {
      eng::Engine::Shutdown();
      std::filesystem::remove_all(DataDir(getpid()));
    }
    return renderer == eng::RendererChoice::Gpu ? 0 : 1;
  }
  if (start_only) {
    std::printf("renderer %s: start-up alone\n", Name(renderer));
    Header();
    StartRow(renderer, starts);
    StartNote(starts);
    return 0;
  }
  eng::Window* window = eng::Window::Get();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window->renderer(), &info);
  const std::string sdl_name = info.name ? info.name : "?";
  const bool accelerated = window->accelerated();
  // The driver is loaded by now: its allocations can be told apart.
  if (accelerated) test::FindDriverCode();
  // The physics world alone between its two timers; drawing between the first and the last.
  auto& physics = eng::physics_internal::PhysicsWorld::Get();
  eng::Engine::RemoveSystem(&physics);
  g_physics_spent.start = &g_physics_start;
  g_physics_spent.times_physics = true;
  eng::Engine::AddSystem(&g_physics_start);
  eng::Engine::AddSystem(&physics);
  eng::Engine::AddSystem(&g_physics_spent);
  g_draw_spent.start = &g_draw_start;
  g_draw_spent.times_drawing = true;
  eng::Engine::AddSystem(&g_draw_spent);

  // Warming up needs no drawing.
  eng::Engine::RemoveSystem(window);
  for (int i = 0; i < kWarmFrames; ++i) eng::Engine::Frame();
  eng::Engine::RemoveSystem(&g_draw_spent);  // back in before the timer that closes the bracket
  eng::Engine::AddSystem(window);
  eng::Engine::AddSystem(&g_draw_spent);
  std::vector<double> drawn, logic;
  std::vector<long> allocations;
  drawn.reserve(kDrawnFrames);
  logic.reserve(kFrames);
  allocations.reserve(kFrames);

  // With drawing.
  g_draw_spent.others.clear();
  g_draw_spent.driver.clear();
  g_draw_spent.others.reserve(kDrawnFrames + 1);
  g_draw_spent.driver.reserve(kDrawnFrames + 1);
  g_physics_spent.physics_ms = g_draw_spent.draw_ms = 0;
  g_physics_spent.steps = 0;
  g_box2d_ms = 0;
  for (int i = 0; i < kDrawnFrames; ++i) {
    const auto t0 = Clock::now();
    eng::Engine::Frame();
    drawn.push_back(Ms(Clock::now() - t0));
  }
  const double engine_draw_ms = g_draw_spent.draw_ms / kDrawnFrames;
  const long draw_allocations = Median(g_draw_spent.others);
  const long driver_allocations = Median(g_draw_spent.driver);

  // Logic only: the window leaves the frame.
  eng::Engine::RemoveSystem(window);
  const auto logic_start = Clock::now();
  const float game_start = eng::Time::unscaledTime();
  for (int i = 0; i < kFrames; ++i) {
    const long before = test::Allocations();
    const auto t0 = Clock::now();
    eng::Engine::Frame();
    logic.push_back(Ms(Clock::now() - t0));
    allocations.push_back(test::Allocations() - before);
  }
  const double speed =
      double(eng::Time::unscaledTime() - game_start) / (Ms(Clock::now() - logic_start) / 1000);
  eng::Engine::AddSystem(window);
  // Physics over both kinds of frame; its floor is Box2D's own step of the same world.
  const int steps = std::max(g_physics_spent.steps, 1);
  const double engine_physics_us = 1000 * g_physics_spent.physics_ms / steps;
  const double raw_physics_us = 1000 * g_box2d_ms / steps;

  // The drawing floor, on the draw list of the frame the game draws now.
  g_draw_spent.times_drawing = false;
  g_recording = true;
  eng::Engine::Frame();
  g_recording = false;
  const double raw_draw_ms = RawDrawMsPerFrame(*window);
  const bot::BotStats stats = bot::Stats();
  const long peak_kb = bot::PeakResidentKilobytes();
  eng::Engine::Shutdown();
  std::filesystem::remove_all(DataDir(getpid()));

  const Figures d = Summary(drawn), l = Summary(logic);
  // Steady frames are the frames of aiming and flight; a shot's start and end spawn objects.
  const long allocating =
      std::count_if(allocations.begin(), allocations.end(), [](long n) { return n > 0; });
  const long median_allocations = Median(allocations);
  std::printf("renderer %s: SDL's '%s' renderer%s\n", Name(renderer), sdl_name.c_str(),
              accelerated ? ", each frame synced by glFinish on the offscreen GL" : "");
  Header();
  StartRow(renderer, starts);
  Row("frame of bot play, logic only, mean", l.mean, "ms", "-", 0, true);
  Row("frame of bot play, logic only, p99", l.p99, "ms", "-", 0, true);
  Row("frame of bot play, with drawing, mean", d.mean, "ms", "-", 0, true);
  Row("frame of bot play, with drawing, p99", d.p99, "ms", "-", 0, true);
  Row("physics step, engine", engine_physics_us, "us", "raw Box2D x 1.5",
      raw_physics_us * kFloorRatio, engine_physics_us <= raw_physics_us * kFloorRatio);
  Row("drawing a frame, engine", engine_draw_ms, "ms", "raw SDL x 1.5", raw_draw_ms * kFloorRatio,
      engine_draw_ms <= raw_draw_ms * kFloorRatio);
  Row("heap allocations in a steady frame (median)", double(median_allocations), "", "target", 0,
      median_allocations == 0);
  Row("frames of play that allocate", 100.0 * double(allocating) / kFrames, "%", "-", 0, true);
  Row("heap allocations drawing a frame (median)", double(draw_allocations), "", "target", 0,
      draw_allocations == 0);
  if (accelerated)
    Row("  the GL driver's own besides (median)", double(driver_allocations), "", "-", 0, true);
  Row("peak resident memory", double(peak_kb) / 1024, "MiB", "-", 0, true);
  Row("headless speed without drawing", speed, "x", "target at least", kSpeedAnchor,
      speed >= kSpeedAnchor);
  StartNote(starts);
  std::printf(
      "(raw floors: Box2D's own step of the game's world %.2f us; SDL %.3f ms a frame for "
      "%zu recorded draw calls; the bot: %d hits of %d shots)\n",
      raw_physics_us, raw_draw_ms, g_calls.size(), stats.hits, stats.shots);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // The processes this benchmark starts of itself: one start-up, or one renderer's figures
  // (its start-up alone with --start).
  if (args.size() >= 3 && (args[0] == "--measure" || args[0] == "--start-only") &&
      args[1] == "--renderer") {
    const auto renderer =
        args[2] == "gpu" ? eng::RendererChoice::Gpu : eng::RendererChoice::Software;
    if (args[0] == "--measure") return Measure(renderer, args.size() > 3 && args[3] == "--start");
    const bool ok = StartGame(renderer);
    if (ok) (void)!write(STDOUT_FILENO, "1", 1);
    eng::Engine::Shutdown();
    return ok ? 0 : 1;
  }
  bool start_only = false;
  std::vector<const char*> renderers = {"software", "gpu"};
  bool named = false, usage = false;
  for (size_t i = 0; i < args.size() && !usage; ++i) {
    if (args[i] == "--start" && !start_only) {
      start_only = true;
    } else if (args[i] == "--renderer" && !named && i + 1 < args.size() &&
               (args[i + 1] == "software" || args[i + 1] == "gpu")) {
      renderers = {args[++i] == "gpu" ? "gpu" : "software"};
      named = true;
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::fprintf(stderr, "usage: bench_game [--start] [--renderer software|gpu]\n");
    return 2;
  }
  // Each renderer in a process of its own, so that its memory is its own.
  int failed = 0;
  for (size_t i = 0; i < renderers.size(); ++i) {
    if (i > 0) std::printf("\n");
    std::fflush(stdout);
    std::vector<std::string> child = {"--measure", "--renderer", renderers[i]};
    if (start_only) child.push_back("--start");
    int status = 1;
    const pid_t pid = SpawnSelf(child, -1);
    if (pid > 0) waitpid(pid, &status, 0);
    failed |= pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  return failed;
}
