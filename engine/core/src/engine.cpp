#include "engine/core/engine.h"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/flags.h"
#include "engine/core/input.h"
#include "input_recorder.h"
#include "input_script.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eng {
namespace {

struct Hook {
  HookTiming timing;
  std::string name;
  std::function<void()> fn;
};

struct State {
  EngineOptions options;
  std::vector<EngineSystem*> systems;
  std::vector<Hook> hooks;
  std::vector<std::function<void()>> post, post_running;
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> dump;
  std::optional<InputScript> script;
  std::chrono::steady_clock::time_point last_tick;
  bool sdl_video = false;
  bool initialised = false;
  bool shutting_down = false;
};

State& S() {
  static State* s = new State();
  return *s;
}

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

std::string ParseSize(std::string_view v, EngineOptions& o) {
  size_t x = v.find('x');
  if (x == std::string_view::npos) return "expected WxH, e.g. 1280x720";
  auto w = ParseInteger(v.substr(0, x)), h = ParseInteger(v.substr(x + 1));
  if (!w || !h || *w < 16 || *h < 16 || *w > 16384 || *h > 16384)
    return "expected WxH with sides from 16 to 16384 pixels";
  o.width = int(*w);
  o.height = int(*h);
  return {};
}

void PumpSdlEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) Input::PushKey(e.key.keysym.sym, true);
        break;
      case SDL_KEYUP: Input::PushKey(e.key.keysym.sym, false); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          Input::PushDown(0, float(e.button.x), float(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          Input::PushMove(0, float(e.motion.x), float(e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          Input::PushUp(0, float(e.button.x), float(e.button.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Real fingers after the mouse's finger 0; SDL's ids are large and unordered.
        static std::vector<SDL_FingerID> ids;
        auto it = std::find(ids.begin(), ids.end(), e.tfinger.fingerId);
        int finger;
        if (it == ids.end()) {
          if (e.type != SDL_FINGERDOWN) break;
          auto hole = std::find(ids.begin(), ids.end(), SDL_FingerID(-1));
          if (hole != ids.end()) {
            *hole = e.tfinger.fingerId;
            finger = int(hole - ids.begin()) + 1;
          } else {
            ids.push_back(e.tfinger.fingerId);
            finger = int(ids.size());
          }
        } else {
          finger = int(it - ids.begin()) + 1;
        }
        if (finger > 9) break;
        float x = e.tfinger.x * float(Screen::width()), y = e.tfinger.y * float(Screen::height());
        if (e.type == SDL_FINGERDOWN) Input::PushDown(finger, x, y);
        if (e.type == SDL_FINGERMOTION) Input::PushMove(finger, x, y);
        if (e.type == SDL_FINGERUP) {
          Input::PushUp(finger, x, y);
          ids[finger - 1] = SDL_FingerID(-1);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: Input::PushFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Input::PushFocus(false); break;
          case SDL_WINDOWEVENT_MINIMIZED: Input::PushPause(true); break;
          case SDL_WINDOWEVENT_RESTORED: Input::PushPause(false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: Screen::SetSize(e.window.data1, e.window.data2); break;
        }
        break;
    }
  }
}

// The recording's first line: the flags that make a replay of it take the same course.
std::string ReplayFlags(const EngineOptions& o, uint64_t seed) {
  std::string flags = "replay with --input FILE --seed " + std::to_string(seed) + " --size " +
                      std::to_string(o.width) + "x" + std::to_string(o.height) + " --clock " +
                      Clock::LocalNow().ToString();
  if (o.fixed_dt > 0) {
    char dt[32];
    auto end = std::to_chars(dt, dt + sizeof dt, o.fixed_dt).ptr;
    flags += " --fixed-dt " + std::string(dt, end);
  }
  if (o.offline) flags += " --offline";
  if (!o.start_scene.empty()) flags += " --scene " + o.start_scene;
  if (o.platform != RuntimePlatform::LinuxPlayer)
    flags += " --platform " + std::string(Application::PlatformName(o.platform));
  return flags;
}

}  // namespace

void AddEngineFlags(FlagParser& p, EngineOptions& o) {
  p.AddSwitch("--headless", "offscreen video and no sound device", [&o] { o.headless = true; });
  p.Add("--frames", "N", "stop after N frames", [&o](std::string_view v) -> std::string {
    auto n = ParseInteger(v);
    if (!n || *n < 1) return "expected a whole number of frames from 1";
    o.frames = *n;
    return {};
  });
  p.Add("--fixed-dt", "S", "a virtual clock: every frame advances S seconds without sleeping",
        [&o](std::string_view v) -> std::string {
          auto s = ParseNumber(v);
          if (!s || *s <= 0 || *s > 1) return "expected seconds above 0 and at most 1";
          o.fixed_dt = *s;
          return {};
        });
  p.Add("--seed", "N", "one seeded random source for every draw", [&o](std::string_view v) -> std::string {
    auto n = ParseInteger(v);
    if (!n || *n < 0) return "expected a whole number from 0";
    o.seed = uint64_t(*n);
    o.seed_set = true;
    return {};
  });
  p.Add("--size", "WxH", "the screen size in pixels (default 1280x720)",
        [&o](std::string_view v) { return ParseSize(v, o); });
  p.Add("--clock", "YYYY-MM-DDTHH:MM", "the device's local date and time at start",
        [&o](std::string_view v) -> std::string {
          auto t = Clock::Parse(v);
          if (!t) return "expected a local time like 2026-06-01T12:30";
          o.clock = *t;
          return {};
        });
  p.Add("--input", "FILE", "a script of input events, one a line",
        [&o](std::string_view v) { o.input_file = v; return std::string(); });
  p.Add("--record", "FILE", "write the run's input events to FILE as an input script",
        [&o](std::string_view v) { o.record_file = v; return std::string(); });
  p.Add("--dump-state", "FILE", "write a JSON snapshot of the state at exit",
        [&o](std::string_view v) { o.dump_state = v; return std::string(); });
  p.Add("--screenshot", "FILE", "write a PNG of the last frame",
        [&o](std::string_view v) { o.screenshot = v; return std::string(); });
  p.Add("--data-dir", "DIR", "keep stored state and cache under DIR",
        [&o](std::string_view v) { o.data_dir = v; return std::string(); });
  p.Add("--scene", "NAME", "start in the registered scene NAME",
        [&o](std::string_view v) { o.start_scene = v; return std::string(); });
  p.AddSwitch("--offline", "the network counts as unreachable", [&o] { o.offline = true; });
  p.Add("--platform", "NAME", "run as another platform: linux (default), android, ios, windows, macos",
        [&o](std::string_view v) -> std::string {
          auto platform = Application::ParsePlatform(v);
          if (!platform) return "expected linux, android, ios, windows or macos";
          o.platform = *platform;
          return {};
        });
}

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
  Application::ResetQuit();
  Screen::SetSize(o.width, o.height);
  Time::internal::Reset();
  Input::Reset();
  uint64_t seed =
      o.seed_set ? o.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  Random::Seed(seed);
  if (o.clock)
    Clock::SetLocalStart(*o.clock);
  else
    Clock::UseSystemClock();
  // After the script is read, so a script can be recorded over itself (normalised).
  if (!o.record_file.empty())
    if (auto error = InputRecorder::Start(o.record_file, ReplayFlags(o, seed)))
      return "--record: " + *error;

  Paths::Init("fieldshot", o.data_dir.empty() ? std::nullopt : std::optional(o.data_dir));
  if (o.open_log_file) log::OpenFile(Paths::temporaryCachePath() + "/logs");
  Prefs::Open(Paths::persistentDataPath());

  if (o.window) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch must not arrive twice
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      return std::string("cannot start the video system: ") + SDL_GetError();
    s.sdl_video = true;
  }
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
void ClearStartupHooks() { S().hooks.clear(); }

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
  return Application::quitRequested() || g_interrupted ||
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
  Shutdown();
  return 0;
}

void Shutdown() {
  State& s = S();
  if (!s.initialised) return;
  s.initialised = false;
  s.shutting_down = true;
  // The snapshot shows the last frame, before quit handlers change anything.
  if (!s.options.dump_state.empty() && !WriteDumpState(s.options.dump_state))
    log::Error("cannot write the state dump to " + s.options.dump_state);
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
  s.sdl_video = false;
  log::CloseFile();
  s.shutting_down = false;
  ProcessState::Clear();
}

bool isShuttingDown() { return S().shutting_down; }

void AddDumpSection(std::string name, std::function<nlohmann::json()> section) {
  auto& d = S().dump;
  for (auto& [n, f] : d)
    if (n == name) {
      f = std::move(section);
      return;
    }
  d.emplace_back(std::move(name), std::move(section));
}

namespace {
// A float as the shortest decimal that reads back to it (0.1, not 0.10000000149).
double ShortDecimal(float f) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, f).ptr;
  double d = f;
  std::from_chars(text, end, d);
  return d;
}

// Non-finite floats, which JSON lacks, show as the texts the store's file uses.
nlohmann::json PrefsDump() {
  nlohmann::json prefs = nlohmann::json::object();
  for (const std::string& key : Prefs::Keys()) {
    switch (Prefs::KindOf(key)) {
      case Prefs::Kind::Int: prefs[key] = Prefs::GetInt(key); break;
      case Prefs::Kind::Float: {
        float f = Prefs::GetFloat(key);
        prefs[key] = std::isfinite(f) ? nlohmann::json(ShortDecimal(f))
                     : std::isnan(f)  ? nlohmann::json("nan")
                                      : nlohmann::json(f > 0 ? "inf" : "-inf");
        break;
      }
      case Prefs::Kind::Text: prefs[key] = Prefs::GetString(key); break;
      case Prefs::Kind::None: break;
    }
  }
  return prefs;
}
}  // namespace

nlohmann::json DumpState() {
  nlohmann::json j;
  j["frame"] = Time::frameCount();
  j["time"] = Time::time();
  j["unscaled_time"] = Time::unscaledTime();
  j["time_scale"] = Time::timeScale();
  Scene* active = SceneManager::GetActiveScene();
  j["scene"] = active ? active->name() : "";
  j["objects"] = World::GameObjectCount();
  j["local_time"] = Clock::LocalNow().ToString();
  j["platform"] = Application::PlatformName(Application::platform());
  j["prefs"] = PrefsDump();
  for (auto& [name, fn] : S().dump) {
    try {
      j[name] = fn();
    } catch (...) {
      log::CurrentException("DumpState");
    }
  }
  return j;
}

bool WriteDumpState(const std::string& path) {
  std::ofstream out(path);
  if (!out) return false;
  // Stored texts need not be valid UTF-8; they are written with replacement characters.
  out << DumpState().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return bool(out);
}

}  // namespace Engine
}  // namespace eng
