// Counts heap allocations over steady frames: none may happen.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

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

struct Spinner : eng::Component {
  float angle = 0;
  void Update() override {
    angle += 90 * eng::Time::deltaTime();
    transform().SetLocalRotation(angle);
  }
  void FixedUpdate() override { transform().Translate({0.01f, 0, 0}); }
};

eng::Routine Forever(int* n) {
  for (;;) {
    ++*n;
    co_await eng::NextFrame{};
    co_await eng::WaitSeconds{0.05f};
  }
}

using FrameAllocations = test::EngineTest;

TEST_F(FrameAllocations, ASteadyFrameAllocatesNothing) {
  for (int i = 0; i < 50; ++i) {
    auto* go = eng::GameObject::Create("spinner");
    go->AddComponent<Spinner>();
    eng::GameObject::Create("child", &go->transform())->AddComponent<Spinner>();
  }
  int ticks = 0;
  eng::Routines::Start(Forever(&ticks));
  // A held finger that moves every frame.
  eng::Input::PushDown(0, 10, 10);
  Frames(30);  // warm up: first-frame calls, buffers reach their size
  long before = g_allocations.load();
  for (int i = 0; i < 100; ++i) {
    eng::Input::PushMove(0, float(10 + i % 7), 10);
    Frames(1);
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GT(ticks, 10);
}

}  // namespace
