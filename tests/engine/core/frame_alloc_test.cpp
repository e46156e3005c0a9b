// Counts heap allocations over steady frames: none may happen.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"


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
  long before = test::Allocations();
  for (int i = 0; i < 100; ++i) {
    eng::Input::PushMove(0, float(10 + i % 7), 10);
    Frames(1);
  }
  EXPECT_EQ(test::Allocations() - before, 0);
  EXPECT_GT(ticks, 10);
}

}  // namespace
