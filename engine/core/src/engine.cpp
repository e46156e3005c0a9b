#include "engine/core/engine.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine_flags.h"
#include "event_pump.h"
#include "folder_lock.h"
#include "input_recorder.h"
#include "input_script.h"

namespace eng {
namespace {

struct Hook {
  HookTiming timing;
  std::string name;
  std::function<void()> fn;
};

// Interrupts for the process's whole life: a signal handler may touch nothing else. Each
// engine run counts those since its start.
volatile std::sig_atomic_t g_interrupts = 0;
void OnInterrupt(int) { g_interrupts = g_interrupts + 1; }
// Outside the process state, which Shutdown destroys: a call made while it runs (a nested
// Shutdown, or a state's destructor asking) still sees the shutdown under way.
bool g_shutting_down = false;

struct State {
  EngineOptions options;
  std::vector<EngineSystem*> systems;
  std::vector<Hook> hooks;
  std::vector<std::function<void()>> post, post_running;
  std::optional<InputScript> script;
  std::chrono::steady_clock::time_point last_tick;
  std::sig_atomic_t interrupts_at_start = 0;
  FolderLock data_lock;  // held from the start until the process state is cleared
  bool sdl_video = false;
  bool initialised = false;
  bool output_failed = false;  // an output the run was asked for could not be written
};

State& S() { return ProcessState::Get<State>(); }

}  // namespace

namespace Engine {

const EngineOptions& options() { return S().options; }

std::optional<std::string> Init(const EngineOptions& o) {
  State& s = S();
  s.options = o;
  if (!o.input_file.empty()) {
    std::string error;
    s.script = InputScript::Load(o.input_file, &error);
    if (!s.script) return "input script " + error;
  }
  if (o.headless) {
    // Before any library starts: no display and no sound device are needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  Application::SetHeadless(o.headless);
  Application::SetOffline(o.offline);
  Application::SetPlatform(o.platform);
  Application::SetIdentity(o.product.identifier, o.product.version);
  Screen::SetSize(o.width, o.height);
  Screen::SetSafeArea(o.safe_area);
  if (o.safe_area) Screen::safeArea();  // one that does not fit the screen is told at start
  uint64_t seed =
      o.seed_set ? o.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  Random::Seed(seed);
  if (o.clock) Clock::SetLocalStart(*o.clock);
  Paths::Init(o.product.name, o.data_dir.empty() ? std::nullopt : std::optional(o.data_dir));
  // Before anything is written: a second program on the folder leaves the files alone.
  if (auto error = s.data_lock.Take(Paths::persistentDataPath(),
                                    o.product.name.empty() ? "program" : o.product.name))
    return *error;
  // After the script is read, so a script can be recorded over itself (normalised).
  if (!o.record_file.empty())
    if (auto error = InputRecorder::Start(o.record_file, ReplayFlags(o, seed)))
      return "--record: " + *error;

  if (o.open_log_file) log::OpenFile(Paths::temporaryCachePath() + "/logs", o.product.name);
  Prefs::Open(Paths::persistentDataPath());

  if (o.window) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch must not arrive twice
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      return std::string("cannot start the video system: ") + SDL_GetError();
    s.sdl_video = true;
  }
  s.interrupts_at_start = g_interrupts;
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  s.last_tick = std::chrono::steady_clock::now();
  s.initialised = true;
  return std::nullopt;
}

void AddSystem(EngineSystem* system) { S().systems.push_back(system); }
void RemoveSystem(EngineSystem* system) { std::erase(S().systems, system); }

void AddStartupHook(HookTiming timing, std::string name, std::function<void()> hook) {
  S().hooks.push_back({timing, std::move(name), std::move(hook)});
}

void Boot() {
  auto run = [](HookTiming timing) {
    for (auto& h : S().hooks)
      if (h.timing == timing) World::Guard(h.name.c_str(), h.fn);
  };
  run(HookTiming::BeforeSceneLoad);
  const std::string& start = S().options.start_scene;
  if (!start.empty())
    SceneManager::LoadScene(start);
  else if (SceneManager::sceneCountInBuildSettings() > 0)
    SceneManager::LoadScene(0);
  run(HookTiming::AfterSceneLoad);
  S().last_tick = std::chrono::steady_clock::now();  // start-up time is not the first frame's
}

bool ShouldStop() {
  const State& s = S();
  return Application::quitRequested() || g_interrupts != s.interrupts_at_start ||
         (s.options.frames > 0 && Time::frameCount() >= s.options.frames);
}

bool IsLastFrame() { return ShouldStop(); }

void PostFrame(std::function<void()> fn) { S().post.push_back(std::move(fn)); }

void Frame() {
  State& s = S();
  double dt = s.options.fixed_dt;
  if (dt <= 0) {
    auto now = std::chrono::steady_clock::now();
    dt = std::chrono::duration<double>(now - s.last_tick).count();
    s.last_tick = now;
  }
  Time::internal::BeginFrame(dt);

  if (s.script) s.script->Feed(Time::frameCount());
  if (s.sdl_video) PumpSdlEvents();
  Input::BeginFrame(Screen::height());
  Input::FocusChange changes[8];
  for (int n = Input::TakeAppEvents(changes, 8), i = 0; i < n; ++i) {
    if (changes[i].has_focus) World::BroadcastFocus(changes[i].focused);
    if (changes[i].has_pause) World::BroadcastPause(changes[i].paused);
  }
  for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->FrameStart();

  World::RunStarts();
  Routines::StepFrame();
  World::RunUpdate();

  for (int n = Time::internal::FixedStepsDue(), i = 0; i < n; ++i) {
    Time::internal::BeginFixedStep();
    World::RunFixedUpdate();
    for (size_t k = 0; k < s.systems.size(); ++k) s.systems[k]->FixedStep();
    Routines::StepFixed();
    Time::internal::EndFixedStep();
  }

  SceneManager::StepOperations();
  World::RunLateUpdate();
  for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->BeforeDraw();
  for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->Render();
  Routines::StepEndOfFrame();
  World::ProcessDestroys();
  for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->FrameEnd();

  if (!s.post.empty()) {
    std::swap(s.post, s.post_running);
    for (auto& fn : s.post_running) World::Guard("PostFrame", fn);
    s.post_running.clear();
  }

  if (s.options.fixed_dt <= 0 && !ShouldStop()) {
    // Real time: about 60 frames a second.
    auto spent = std::chrono::steady_clock::now() - s.last_tick;
    auto budget = std::chrono::microseconds(16667);
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
  }
}

int Run() {
  while (!ShouldStop()) Frame();
  return Shutdown();
}

void OutputFailed() { S().output_failed = true; }

int Shutdown() {
  if (g_shutting_down) return 0;
  State& s = S();
  if (!s.initialised) {
    ProcessState::Clear();  // what a failed start or calls before it made
    return 0;
  }
  s.initialised = false;
  g_shutting_down = true;
  // The snapshot shows the last frame, before quit handlers change anything.
  if (!s.options.dump_state.empty() && !WriteDumpState(s.options.dump_state)) {
    log::Error("cannot write the state dump to " + s.options.dump_state);
    s.output_failed = true;
  }
  int status = s.output_failed ? 2 : 0;
  World::BroadcastQuit();
  Prefs::Save();
  for (size_t i = s.systems.size(); i-- > 0;) s.systems[i]->Shutdown();
  Routines::Reset();
  SceneManager::Shutdown();
  World::ProcessDestroys();
  s.systems.clear();
  s.post.clear();
  s.script.reset();
  InputRecorder::Stop();
  Prefs::Close();
  if (s.sdl_video) SDL_Quit();
  log::CloseFile();
  ProcessState::Clear();
  g_shutting_down = false;
  return status;
}

bool isShuttingDown() { return g_shutting_down; }

}  // namespace Engine
}  // namespace eng
