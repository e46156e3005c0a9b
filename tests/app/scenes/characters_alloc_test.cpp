// Counts heap allocations while both characters cycle their animations and are drawn: once a
// whole cycle has run, the next allocates nothing.
#include <gtest/gtest.h>

#include "app/skeleton_demo.h"
#include "engine/core/paths.h"
#include "engine/render/render_fixture.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite.h"
#include "support/alloc_counter.h"

namespace {

using SkeletonAllocations = test::RenderTest;

TEST_F(SkeletonAllocations, ACycleOfBothCharactersAllocatesNothingOnceWarm) {
  eng::Paths::SetAssetsPath(FIELDSHOT_ASSETS_DIR);
  AddCamera();
  app::BuildSkeletonDemo(nullptr);
  // Whole 6.55 s cycles, every animation set, mixed and drawn, until one asks for no raster at a
  // new size (on a busy machine the background rasteriser delivers some a cycle late).
  for (int cycle = 0, asked = -1; cycle < 6 && asked != eng::Sprites::rasterChanges(); ++cycle) {
    asked = eng::Sprites::rasterChanges();
    Frames(330);
  }
  long before = test::HeapAllocations();
  Frames(330);
  EXPECT_EQ(test::HeapAllocations() - before, 0);
  EXPECT_GT(eng::SceneRenderer::lastFrame().quads, 20);
}

}  // namespace
