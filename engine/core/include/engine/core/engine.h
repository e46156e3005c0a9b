// The frame loop: start-up, one frame in a fixed order, systems of the other engine
// layers, start-up hooks, the state dump and shutdown.
//
// One frame: input, first-frame calls, routines, per-frame callbacks, fixed steps on
// scaled time (callbacks, systems such as physics and its contacts, fixed-step routines),
// scene loads, late callbacks, drawing, end-of-frame routines, destruction, then the
// post-frame queue.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/clock.h"

namespace eng {

class FlagParser;

// Which SDL renderer draws: the accelerated one where the system offers it, else software.
enum class RendererChoice { Auto, Gpu, Software };

struct EngineOptions {
  Product product;  // its folders, its log files and the identity Application reports
  bool headless = false;
  int64_t frames = -1;  // stop after this many frames; -1 runs until quit
  double fixed_dt = 0;  // > 0: a virtual clock advancing this many seconds a frame
  uint64_t seed = 0;
  bool seed_set = false;  // without --seed the seed comes from the system clock
  int width = 1280, height = 720;
  std::optional<DateTime> clock;
  std::string input_file, dump_state, screenshot, data_dir;
  std::string record_file;  // --record: the run's input events as an input script
  std::string start_scene;  // empty: build scene 0
  bool offline = false;
  // --safe-area: the device's safe rectangle, left and top from the top left; none is the
  // whole screen.
  std::optional<ScreenInset> safe_area;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  bool window = true;  // false: no SDL video at all (tests)
  RendererChoice renderer = RendererChoice::Auto;
  // Headless runs draw only the frames whose picture is used; this draws every one.
  bool draw_every_frame = false;
  bool open_log_file = true;
};

// Registers the engine's own flags, writing into `options`.
void AddEngineFlags(FlagParser& parser, EngineOptions& options);

// A piece of another engine layer called at fixed points of the frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FrameStart() {}  // after input, before any callback
  virtual void FixedStep() {}   // after the fixed-step callbacks of each step
  // After the late update, drawn frame or not: what drawing reads is made ready here
  // (layout, text shaping), so that drawing changes nothing and may be skipped.
  virtual void BeforeDraw() {}
  virtual void Render() {}    // the drawing phase, which headless runs mostly skip
  virtual void FrameEnd() {}  // after destruction
  virtual void Shutdown() {}
};

enum class HookTiming { BeforeSceneLoad, AfterSceneLoad };

namespace Engine {
// Applies the options: clocks, seed, folders, log file, preference store, input script.
// Returns an error message for options that cannot be honoured (a bad input script).
std::optional<std::string> Init(const EngineOptions& options);
const EngineOptions& options();

void AddSystem(EngineSystem* system);
void RemoveSystem(EngineSystem* system);

// Start-up hooks, run in the order added within their timing; each one's exception is
// logged and the rest still run.
void AddStartupHook(HookTiming timing, std::string name, std::function<void()> hook);
// Runs the early hooks, loads build scene 0 (or --scene), runs the late hooks.
void Boot();

void Frame();
// Frames until --frames is reached or the application quits; then shuts down and gives
// Shutdown's status.
int Run();
bool ShouldStop();
bool IsLastFrame();  // true in the frame after which the loop stops
// Ends with a fresh process state (see ProcessState), also when the engine never started.
// Gives the run's exit status: 2 when an output it was asked for could not be written (the
// state dump here, or OutputFailed before), else 0.
int Shutdown();
// An output the run was asked for (--screenshot, a script's screenshot line) could not be
// written; the caller logs why, and the run ends with status 2.
void OutputFailed();
// True while Shutdown destroys the world.
bool isShuttingDown();

// Runs `fn` once after the current frame.
void PostFrame(std::function<void()> fn);

// The state dump: named sections added by the layers above.
void AddDumpSection(std::string name, std::function<nlohmann::json()> section);
nlohmann::json DumpState();
bool WriteDumpState(const std::string& path);
}  // namespace Engine

}  // namespace eng
