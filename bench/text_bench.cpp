// Text costs: a canvas-like set of 100 unchanged texts redrawn each frame on the software
// renderer at 1280x720, and one 40-character text changed and laid out again (shaping, bidi,
// line breaking and placement).
// Floors: the redraw makes no heap allocation; the re-layout takes under 0.2 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/text/text_block.h"
#include "glyph_atlas.h"
#include "support/alloc_counter.h"

namespace {

constexpr int kTexts = 100, kWidth = 1280, kHeight = 720;
constexpr double kRelayoutFloorMs = 0.2;

// texts and params run in parallel: params[i] places and colours texts[i]. The window and renderer
// are destroyed by hand at the end of main.
struct Canvas {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<eng::TextBlock> texts;
  std::vector<eng::TextDrawParams> params;
};

Canvas canvas;

// Makes the window and texts on the first call and returns the same canvas afterwards, because the
// library may run a benchmark function several times.
Canvas& Build() {
  if (canvas.renderer) return canvas;
  // Has to be set before the window is made to have an effect on it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Init(SDL_INIT_VIDEO);
  canvas.window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
  canvas.renderer = SDL_CreateRenderer(canvas.window, -1, SDL_RENDERER_SOFTWARE);
  // Each label holds exactly one %d, matching the single int passed to snprintf below.
  const char* labels[] = {
      "Score: <b>%d</b>",
      "Coins x%d",
      "<color=orange>Best</color> %d",
      "Balls left: %d",
      "مرحبا %d Kick",
      "שלום %d",
      "欢迎来到游戏 %d",
      "ยินดีต้อนรับ %d",
      "Добро пожаловать %d",
      "Level %d: <i>the long field with moving targets and wind</i>",
  };
  canvas.texts.resize(kTexts);
  for (int i = 0; i < kTexts; ++i) {
    char text[160];
    std::snprintf(text, sizeof text, labels[i % 10], i * 7);
    eng::TextSettings s;
    s.width = 240;
    s.height = 60;
    // Sizes cycle through 14, 16, 18 and 20: text 5 gives 14 + 1 * 2 = 16.
    s.fontSize = float(14 + i % 4 * 2);
    s.alignment = eng::TextAnchor(i % 9);
    canvas.texts[size_t(i)].SetText(text);
    canvas.texts[size_t(i)].SetSettings(s);
    eng::TextDrawParams p;
    // Five columns 250 apart and twenty rows 35 apart: text 7 lands in column 2, row 1, at (510,
    // 35). The boxes are 60 high, so neighbouring rows overlap.
    p.transform =
        eng::PlaceText({float(i % 5) * 250.f + 10, float(i / 5) * 35.f}, {0, 0}, {240, 60});
    p.color = {1, 1, 0.9f, 1};
    // Every third text has an outline, 34 of the 100.
    if (i % 3 == 0) p.outline.color = {0, 0, 0, 1};
    canvas.params.push_back(p);
  }
  return canvas;
}

void Frame(Canvas& canvas) {
  SDL_SetRenderDrawColor(canvas.renderer, 20, 30, 50, 255);
  SDL_RenderClear(canvas.renderer);
  for (int i = 0; i < kTexts; ++i)
    canvas.texts[size_t(i)].Draw(canvas.renderer, canvas.params[size_t(i)]);
  // SDL queues draw commands, and the flush makes the software renderer carry them out inside the
  // timed frame. Nothing is presented.
  SDL_RenderFlush(canvas.renderer);
}

void RedrawUnchangedTexts(benchmark::State& state) {
  Canvas& canvas = Build();
  Frame(canvas);  // shapes, rasterises and builds the quads once
  long allocations = 0;
  for (auto _ : state) {
    // The counter is read around each frame, so allocations made by the benchmark library between
    // frames are left out.
    long before = test::Allocations();
    Frame(canvas);
    allocations += test::Allocations() - before;
  }
  // An average over all iterations: a single allocation in any frame makes it more than 0, which
  // main reports as over the floor.
  state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(RedrawUnchangedTexts)->Unit(benchmark::kMillisecond);

// Two 40-character texts taking turns, so that every iteration is a change.
void Relayout(benchmark::State& state, const char* a, const char* b) {
  // One layout object serves all iterations, so any storage it keeps is reused, as with a text
  // that changes during play.
  eng::TextLayout layout;
  eng::TextSettings s;
  s.width = 300;
  s.height = 80;
  s.fontSize = 18;
  s.alignment = eng::TextAnchor::MiddleCenter;
  layout.SetSettings(s);
  bool flip = false;
  for (auto _ : state) {
    // flip turns true first, so the first iteration sets a, the second b, and so on.
    layout.SetText((flip = !flip) ? a : b);
    layout.Update();
    benchmark::DoNotOptimize(layout.glyphs().data());
  }
}
void RelayoutLatin(benchmark::State& state) {
  Relayout(state, "Score 1200: kick the can off the board!!",
           "Score 1300: kick the can off the post!!!");
}
void RelayoutMixedArabic(benchmark::State& state) {
  Relayout(state, "النتيجة 1200: اركل العلبة ABC من اللوح!!",
           "النتيجة 1300: اركل العلبة XYZ من العمود!");
}
void RelayoutChinese(benchmark::State& state) {
  Relayout(state,
           "欢迎来到游戏，踢罐子吧！分数一千二百分，继续努力踢下一个罐子吧！明天我们还要再来",
           "欢迎来到游戏，踢罐子吧！分数一千三百分，继续努力踢下一个罐子吧！明天我们还要再来");
}
// main looks these three up by name, so a renamed benchmark must be renamed there too or its floor
// goes unchecked.
BENCHMARK(RelayoutLatin)->Unit(benchmark::kMicrosecond);
BENCHMARK(RelayoutMixedArabic)->Unit(benchmark::kMicrosecond);
BENCHMARK(RelayoutChinese)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext("floor",
                              "no allocation redrawing 100 unchanged texts; a 40-character "
                              "re-layout under 0.2 ms");
  std::vector<char*> args(argv, argv + argc);
  // A writable array, since Initialize takes char**. It must outlive args, which holds only a
  // pointer to it.
  char repetitions[] = "--benchmark_repetitions=5";
  // Run without arguments, each benchmark repeats five times to give the median several samples.
  // Any argument leaves the repetitions to the caller.
  if (argc == 1) args.push_back(repetitions);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  bench::SecondsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  bool ok = true;
  // A benchmark left out by a filter has no entry here and does not affect the result.
  if (reporter.seconds.count("RedrawUnchangedTexts")) {
    double allocations = reporter.counters["RedrawUnchangedTexts"]["allocations_per_frame"];
    bool pass = allocations == 0;
    std::printf(
        "redraw of %d unchanged texts: %.3f ms a frame, %.1f allocations a frame "
        "(floor 0) %s\n",
        kTexts, reporter.Median("RedrawUnchangedTexts") * 1e3, allocations, pass ? "ok" : "OVER");
    ok &= pass;
  }
  for (const char* name : {"RelayoutLatin", "RelayoutMixedArabic", "RelayoutChinese"}) {
    if (!reporter.seconds.count(name)) continue;
    // Median is in seconds: 0.00015 becomes 0.15 ms and passes, while exactly 0.2 ms fails.
    double ms = reporter.Median(name) * 1e3;
    bool pass = ms < kRelayoutFloorMs;
    std::printf("%s: %.4f ms a change (floor %.1f ms) %s\n", name, ms, kRelayoutFloorMs,
                pass ? "ok" : "OVER");
    ok &= pass;
  }
  // Glyph textures belong to the renderer, and destroying it frees them, so the atlases are
  // released first.
  eng::GlyphAtlas::ReleaseAll();
  // The renderer is null when no benchmark called Build, as when only the layout ones were chosen.
  if (canvas.renderer) {
    SDL_DestroyRenderer(canvas.renderer);
    SDL_DestroyWindow(canvas.window);
  }
  SDL_Quit();
  // The exit code lets a script detect a missed floor.
  return ok ? 0 : 1;
}
