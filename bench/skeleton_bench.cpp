// The cost of posing a skeleton: a 20-bone chain whose animation keys every bone's rotation,
// translation and scale (bezier curves) and switches an attachment, advanced, posed, its
// world transforms worked out and its events delivered, as one frame does; and the same while
// crossfading between two such animations; and the shipped kicker running.
// Floor: a 20-bone skeleton updates in under 10 microseconds, crossfading included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_loader.h"

namespace {

// Sets the bones, slots and skin entries that Chain makes, so changing it changes what the two
// benchmarks named for twenty bones measure.
constexpr int kBones = 20;

// Builds the skeleton as a JSON document and parses it from text. It also points the process-wide
// assets path at a temporary folder, so a benchmark that needs other assets must set the path
// again.
std::shared_ptr<const eng::SkeletonData> Chain() {
  eng::log::SetConsole(false);
  auto dir = std::filesystem::temp_directory_path() / "fieldshot-bench-skeleton";
  std::filesystem::create_directories(dir / "art");
  // The unnamed stream closes at the end of this statement, so the sprite is fully written before
  // the skeleton that names it is parsed.
  std::ofstream(dir / "art/part.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-5 -5 10 30' width='10' height='30'>"
         "<rect x='-5' y='-5' width='10' height='30' fill='#e05050'/></svg>";
  eng::Paths::SetAssetsPath(dir.string());

  using nlohmann::json;
  json doc = {{"skeleton", {{"name", "chain"}}}};
  for (int i = 0; i < kBones; ++i) {
    std::string name = "b" + std::to_string(i);
    // Bone 0 is the root, at 0 and turned 90. Each later bone sits at x 20, matching its parent's
    // length of 20, with a rotation of 10.
    json bone = {{"name", name}, {"x", i ? 20 : 0}, {"rotation", i ? 10 : 90}, {"length", 20}};
    if (i) bone["parent"] = "b" + std::to_string(i - 1);
    doc["bones"].push_back(bone);
    doc["slots"].push_back({{"name", name}, {"bone", name}, {"attachment", "a"}});
    doc["skins"]["default"][name] = {{"a", {{"sprite", "art/part.svg"}}},
                                     {"b", {{"sprite", "art/part.svg"}, {"scaleX", 2}}}};
    for (const char* anim : {"sway", "swing"}) {
      json rotate, translate, scale;
      // Nine keys at 0, 0.125 and so on up to 1 leave eight curved stretches to interpolate.
      for (int k = 0; k <= 8; ++k) {
        // The sign flips with each key and each bone: at key 0, bone 0 gets -1 (angle -12) and
        // bone 1 gets +1. Keys 0 and 8 agree, so a loop joins without a jump.
        float t = 0.125f * float(k), sign = (k + i) % 2 ? 1.f : -1.f;
        json curve = {0.42, 0, 0.58, 1};
        rotate.push_back({{"time", t}, {"angle", sign * 12}, {"curve", curve}});
        translate.push_back({{"time", t}, {"x", sign}, {"y", 0}, {"curve", curve}});
        scale.push_back({{"time", t}, {"x", 1 + 0.05 * sign}, {"y", 1}, {"curve", curve}});
      }
      doc["animations"][anim]["bones"][name] = {
          {"rotate", rotate}, {"translate", translate}, {"scale", scale}};
      doc["animations"][anim]["slots"][name]["attachment"] = {{{"time", 0}, {"name", "a"}},
                                                              {{"time", 0.5}, {"name", "b"}}};
    }
  }
  // Only "sway" carries an event, at half a second.
  doc["animations"]["sway"]["events"] = {{{"time", 0.5}, {"name", "tick"}}};
  return eng::ParseSkeletonData(doc.dump(), "chain");
}

// The order matters: time advances, the pose is written from it, world transforms follow from the
// pose, and listeners run last.
void Frame(eng::AnimationState& state, eng::Skeleton& skeleton) {
  state.Update(1.f / 60);
  state.Apply(skeleton);
  skeleton.UpdateWorldTransform();
  state.DeliverEvents();
}

void UpdateTwentyBones(benchmark::State& bench) {
  auto data = Chain();
  eng::Skeleton skeleton(data);
  eng::AnimationState state(data);
  int ticks = 0;
  // The listener gives event delivery something to call, and the count is used after the loop so
  // that the work is kept.
  state.AddListener([&](const eng::TrackEvent&) { ++ticks; });
  state.SetAnimation(0, "sway", true);
  for (auto _ : bench) Frame(state, skeleton);
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(UpdateTwentyBones);

void UpdateTwentyBonesCrossfading(benchmark::State& bench) {
  auto data = Chain();
  eng::Skeleton skeleton(data);
  eng::AnimationState state(data);
  state.SetAnimation(0, "sway", true);
  // Set before the first Update. Ten million iterations of 1/60 s advance about 167,000 s, far
  // short of 1e9, so the fade does not end during a run.
  state.SetAnimation(0, "swing", true)->mixDuration = 1e9f;  // always halfway through
  for (auto _ : bench) Frame(state, skeleton);
}
BENCHMARK(UpdateTwentyBonesCrossfading);

void UpdateTheKickerRunning(benchmark::State& bench) {
  eng::log::SetConsole(false);
  const char* assets = std::getenv("FIELDSHOT_ASSETS");
  // Replaces the temporary folder Chain may have left as the assets path. Without the variable,
  // "assets" is taken from the working directory.
  eng::Paths::SetAssetsPath(assets ? assets : "assets");
  auto data = eng::LoadSkeletonData("skeletons/kicker.json");
  // A skeleton without bones counts as not loaded, and the benchmark reports an error before its
  // timed loop starts.
  if (data->bones.empty())
    return bench.SkipWithError("no kicker: run from the repository or set FIELDSHOT_ASSETS");
  eng::Skeleton skeleton(data);
  eng::AnimationState state(data);
  state.SetAnimation(0, "run", true);
  for (auto _ : bench) Frame(state, skeleton);
}
BENCHMARK(UpdateTheKickerRunning);

}  // namespace

BENCHMARK_MAIN();
