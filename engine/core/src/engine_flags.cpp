/*
 * Registers the engine's command-line flags and writes the flags that replay a recorded run. Each
 * handler checks its value and stores it in EngineOptions, which Engine::Init and the frame loop
 * read later; an empty string returned means the value was accepted, and other text says what was
 * expected. ReplayFlags goes the other way, turning options back into flags that these handlers
 * read, so a change to a flag's name or format has to be made on both sides.
 */
#include "engine_flags.h"

#include <charconv>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/flags.h"

namespace eng {
namespace {

// Both sides are checked before either is stored, so a refused value leaves the options as they
// were. The limits themselves are allowed: 16x16384 passes.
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

// L,T,W,H: left and top from the screen's top left, then the size, in pixels.
std::string ParseSafeArea(std::string_view v, EngineOptions& o) {
  int parts[4];
  // Each pass reads the front of v and cuts it off: "0,80,1080,2200" yields 0 and leaves
  // "80,1080,2200". The fourth pass takes all that remains.
  for (int i = 0; i < 4; ++i) {
    size_t comma = i < 3 ? v.find(',') : v.size();
    if (comma == std::string_view::npos) return "expected L,T,W,H in pixels, e.g. 0,80,1080,2200";
    auto n = ParseInteger(v.substr(0, comma));
    if (!n || *n < 0 || *n > 16384) return "expected L,T,W,H with whole pixels from 0 to 16384";
    parts[i] = int(*n);
    // The last part has no comma after it, and removing one character more than v holds would be
    // undefined.
    v.remove_prefix(comma == v.size() ? comma : comma + 1);
  }
  // Left and top may be 0, but an empty rectangle is refused. Whether the area fits the screen is
  // not checked here, since --size may come later on the command line.
  if (parts[2] == 0 || parts[3] == 0) return "expected a safe area of a width and height above 0";
  o.safe_area = ScreenInset{parts[0], parts[1], parts[2], parts[3]};
  return {};
}

}  // namespace

// The seed is passed in because Init draws one from the system clock when --seed was not given,
// and options.seed would not show it. Flags left at their defaults are omitted, apart from size.
std::string ReplayFlags(const EngineOptions& o, uint64_t seed) {
  std::string flags = "replay with --input FILE --seed " + std::to_string(seed) + " --size " +
                      std::to_string(o.width) + "x" + std::to_string(o.height) + " --clock " +
                      Clock::LocalNow().ToString();
  if (o.fixed_dt > 0) {
    char dt[32];
    // Writes the shortest text that reads back as exactly the same double, so a replay's steps do
    // not drift by rounding; a step of 0.1 is written as 0.1. The result has no terminator, so the
    // end pointer bounds the string.
    auto end = std::to_chars(dt, dt + sizeof dt, o.fixed_dt).ptr;
    flags += " --fixed-dt " + std::string(dt, end);
  }
  if (o.offline) flags += " --offline";
  if (const auto& a = o.safe_area)
    flags += " --safe-area " + std::to_string(a->left) + "," + std::to_string(a->top) + "," +
             std::to_string(a->width) + "," + std::to_string(a->height);
  if (!o.start_scene.empty()) flags += " --scene " + o.start_scene;
  // Linux is the default of --platform and needs no flag.
  if (o.platform != RuntimePlatform::LinuxPlayer)
    flags += " --platform " + std::string(Application::PlatformName(o.platform));
  return flags;
}

// The handlers keep a reference to the options, so these must outlive any parsing done with p.
void AddEngineFlags(FlagParser& p, EngineOptions& o) {
  p.AddSwitch("--headless", "offscreen video and no sound device", [&o] { o.headless = true; });
  p.Add("--frames", "N", "stop after N frames", [&o](std::string_view v) -> std::string {
    auto n = ParseInteger(v);
    // 0 is refused because ShouldStop takes a frame count of 0 as no limit.
    if (!n || *n < 1) return "expected a whole number of frames from 1";
    o.frames = *n;
    return {};
  });
  p.Add("--fixed-dt", "S", "a virtual clock: every frame advances S seconds without sleeping",
        [&o](std::string_view v) -> std::string {
          auto s = ParseNumber(v);
          // No real frame is shorter than a microsecond; far shorter ones stall the clock.
          if (!s || *s < 1e-6 || *s > 1) return "expected seconds from 0.000001 to 1";
          // Any value above 0 makes Frame use this step instead of measured time and skip its
          // sleep, so a run of 60 frames at 0.5 covers 30 virtual seconds.
          o.fixed_dt = *s;
          return {};
        });
  p.Add("--seed", "N", "one seeded random source for every draw",
        [&o](std::string_view v) -> std::string {
          auto n = ParseInteger(v);
          if (!n || *n < 0) return "expected a whole number from 0";
          o.seed = uint64_t(*n);
          // Tells a chosen seed of 0 apart from no seed at all.
          o.seed_set = true;
          return {};
        });
  p.Add("--size", "WxH", "the screen size in pixels (default 1280x720)",
        [&o](std::string_view v) { return ParseSize(v, o); });
  p.Add("--safe-area", "L,T,W,H",
        "the device's safe rectangle in screen pixels, left and top from the top left",
        [&o](std::string_view v) { return ParseSafeArea(v, o); });
  p.Add("--clock", "YYYY-MM-DDTHH:MM", "the device's local date and time at start",
        [&o](std::string_view v) -> std::string {
          // Parse also takes seconds, which ReplayFlags writes.
          auto t = Clock::Parse(v);
          if (!t) return "expected a local time like 2026-06-01T12:30";
          o.clock = *t;
          return {};
        });
  p.Add("--input", "FILE", "a script of input events, one a line", [&o](std::string_view v) {
    o.input_file = v;
    return std::string();
  });
  p.Add("--record", "FILE", "write the run's input events to FILE as an input script",
        [&o](std::string_view v) {
          o.record_file = v;
          return std::string();
        });
  p.Add("--dump-state", "FILE", "write a JSON snapshot of the state at exit",
        [&o](std::string_view v) {
          o.dump_state = v;
          return std::string();
        });
  p.Add("--screenshot", "FILE", "write a PNG of the last frame", [&o](std::string_view v) {
    o.screenshot = v;
    return std::string();
  });
  p.Add("--data-dir", "DIR", "keep stored state and cache under DIR", [&o](std::string_view v) {
    o.data_dir = v;
    return std::string();
  });
  p.Add("--scene", "NAME", "start in the registered scene NAME", [&o](std::string_view v) {
    // This scene replaces the first one in the build settings, which Boot loads when no name is
    // given.
    o.start_scene = v;
    return std::string();
  });
  p.Add("--renderer", "auto|gpu|software",
        "who draws: the accelerated renderer where there is one (auto), it alone, or software",
        [&o](std::string_view v) -> std::string {
          if (v == "auto")
            o.renderer = RendererChoice::Auto;
          else if (v == "gpu")
            o.renderer = RendererChoice::Gpu;
          else if (v == "software")
            o.renderer = RendererChoice::Software;
          else
            return "expected auto, gpu or software";
          return {};
        });
  p.AddSwitch("--draw-every-frame",
              "headless, draw every frame, not only those whose picture is used",
              [&o] { o.draw_every_frame = true; });
  p.AddSwitch("--offline", "the network counts as unreachable", [&o] { o.offline = true; });
  p.Add("--platform", "NAME",
        "run as another platform: linux (default), android, ios, windows, macos",
        [&o](std::string_view v) -> std::string {
          // Unknown names are refused here, so the platform keeps its earlier value.
          auto platform = Application::ParsePlatform(v);
          if (!platform) return "expected linux, android, ios, windows or macos";
          o.platform = *platform;
          return {};
        });
}

}  // namespace eng
