// Counts heap allocations while both characters cycle their animations and are drawn: once a
// whole cycle has run, the next allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/skeleton_demo.h"
#include "engine/core/paths.h"
#include "engine/render/render_fixture.h"
#include "engine/render/scene_renderer.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using SkeletonAllocations = test::RenderTest;

TEST_F(SkeletonAllocations, ACycleOfBothCharactersAllocatesNothingOnceWarm) {
  eng::Paths::SetAssetsPath(FIELDSHOT_ASSETS_DIR);
  AddCamera();
  app::BuildSkeletonDemo(nullptr);
  Frames(330);  // one 6.55 s cycle: every animation set, mixed and drawn once
  long before = g_allocations.load();
  Frames(330);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GT(eng::SceneRenderer::lastFrame().quads, 20);
}

}  // namespace
