// UI costs on the software renderer at 1280x720: a whole frame with a canvas of 100 elements
// (50 sliced and filled images, 50 texts in several scripts, some with outlines) under
// layout groups and a mask, and one 40-character UI text changed and laid out again.
// Floors: the redraw makes no heap allocation; the text change takes under 0.2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/alloc_counter.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kChangeFloorMs = 0.2;

// The text that TextChange rewrites, set by Build to the first one in the grid. It is null until
// Build has run.
eng::Text* g_changing = nullptr;
// Total allocations of the latest CanvasRedraw run, not a figure per frame. The -1 stands for not
// measured, which main's test of <= 0 lets pass.
long g_redraw_allocations = -1;

eng::RectTransform* Node(eng::Transform* parent, eng::Vec2 size) {
  auto* rt = eng::GameObject::Create("node", parent)->AddComponent<eng::RectTransform>();
  rt->set_sizeDelta(size);
  return rt;
}

// Starts the engine and builds the scene once for both benchmarks. The static flag covers repeated
// calls by the library too, and the engine then stays up until main shuts it down.
void Build() {
  static bool built = false;
  if (built) return;
  built = true;
  bench::StartEngine(bench::Options(true, kWidth, kHeight));
  eng::Window::Open("bench");
  eng::Sprites::SetReferenceHeight(kHeight);

  auto* go = eng::GameObject::Create("Canvas");
  go->AddComponent<eng::RectTransform>();
  go->AddComponent<eng::Canvas>();
  auto* scaler = go->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
  // 1280 / 1920 and 720 / 1080 are both 2/3, so width and height ask for the same scale: the 1800
  // by 1000 view comes to about 1200 by 667 pixels.
  scaler->referenceResolution = {1920, 1080};
  go->AddComponent<eng::GraphicRaycaster>();
  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();

  // The panel is given as text in memory, so this benchmark needs no image file for it.
  const eng::Sprite* panel = eng::Sprites::FromMemory(
      "panel",
      "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
      "<rect width='64' height='64' rx='12' fill='#3b8eea'/>"
      "<rect x='6' y='6' width='52' height='52' rx='8' fill='#fff4d6'/></svg>");
  const char* labels[] = {"Score: <b>%d</b>", "مرحبا %d Kick", "שלום %d", "欢迎 %d",
                          "Добро пожаловать %d"};
  // Ten rows of 90 with nine gaps of 4 need 936 of the 1000 units of height, and five cells of 300
  // with four gaps need 1516 of the 1800 of width.
  auto* view = Node(&go->transform(), {1800, 1000});
  view->gameObject()->AddComponent<eng::Mask>();
  auto* grid = view->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
  grid->spacing = 4;
  for (int r = 0; r < 10; ++r) {
    auto* row = Node(&view->transform(), {1800, 90});
    row->gameObject()->AddComponent<eng::HorizontalLayoutGroup>()->spacing = 4;
    for (int c = 0; c < 5; ++c) {
      // Counts the cells row by row: row 3, column 2 is cell 17. As i % 5 equals c, each column
      // keeps one label and so one script.
      int i = r * 5 + c;
      auto* cell = Node(&row->transform(), {300, 90});
      auto* img = cell->gameObject()->AddComponent<eng::Image>();
      img->sprite = panel;
      // Every third image is filled and the rest are sliced: 17 and 33 of the 50. Border and fill
      // amount are set on both kinds alike.
      img->type = i % 3 ? eng::ImageType::Sliced : eng::ImageType::Filled;
      img->border = {14, 14, 14, 14};
      img->fillAmount = 0.75f;
      auto* text_rt = Node(&cell->transform(), {0, 0});
      text_rt->Stretch();
      auto* text = text_rt->gameObject()->AddComponent<eng::Text>();
      char s[96];
      // At most 95 bytes and a terminator are written. Each label must keep its single %d for the
      // one number passed.
      std::snprintf(s, sizeof s, labels[i % 5], i * 7);
      text->text = s;
      text->fontSize = 28;
      text->color = {0.17f, 0.13f, 0.21f, 1};
      text->alignment = eng::TextAnchor(i % 9);
      // Cells 0, 4, 8 and so on up to 48 get an outline, 13 in all.
      if (i % 4 == 0) text->gameObject()->AddComponent<eng::Outline>();
      if (i == 0) g_changing = text;
    }
  }
  // These frames run before CanvasRedraw takes its first allocation reading, so the work of the
  // first frames is not counted against the floor.
  for (int i = 0; i < 30; ++i) eng::Engine::Frame();  // layout, shaping and glyphs settle
}

void CanvasRedraw(benchmark::State& state) {
  Build();
  // Read after Build, so that making the scene is not counted. The second reading comes after the
  // loop, so the difference covers everything allocated in between.
  long before = test::Allocations();
  long frames = 0;
  for (auto _ : state) {
    eng::Engine::Frame();
    ++frames;
  }
  // Each run overwrites the figure, so main judges the last one.
  g_redraw_allocations = test::Allocations() - before;
  state.counters["allocations_per_frame"] =
      frames ? double(g_redraw_allocations) / double(frames) : 0;
}
BENCHMARK(CanvasRedraw)->Unit(benchmark::kMillisecond);

void TextChange(benchmark::State& state) {
  Build();
  // Two 40-character texts, mixed scripts, taken in turn.
  const std::string texts[2] = {"Round 12: 40 kicks, best <b>128</b> مرحبا",
                                "Round 13: 41 kicks, best <b>129</b> שלום!"};
  int i = 0;
  for (auto _ : state) {
    // i goes 1, 0, 1, 0, so each assignment differs from the one before it and the layout cannot
    // stay as it was.
    g_changing->text = texts[i ^= 1];
    // No engine frame runs in this loop. The time covers the assignment and whatever asking for
    // the layout and its glyphs sets off, without drawing.
    benchmark::DoNotOptimize(g_changing->layout().glyphs().size());
  }
}
BENCHMARK(TextChange)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext("floor", "CanvasRedraw allocates nothing; TextChange under 0.2 ms");
  benchmark::Initialize(&argc, argv);
  bench::SecondsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The scene is shared by the benchmarks, so the engine may stop only after they have all run.
  // g_changing must not be used from here on.
  eng::Engine::Shutdown();
  // Converts seconds to milliseconds for the floor: 0.00012 s is 0.12 ms, under 0.2.
  double change_ms = reporter.Median("TextChange") * 1e3;
  // A figure that was not measured (a filter left it out) passes.
  bool ok = g_redraw_allocations <= 0 && change_ms < kChangeFloorMs;
  std::printf("redraw allocations %ld (floor 0), text change %.4f ms (floor %.1f) %s\n",
              g_redraw_allocations, change_ms, kChangeFloorMs, ok ? "ok" : "OVER");
  // Both floors share one exit code: either one missed gives 1.
  return ok ? 0 : 1;
}
