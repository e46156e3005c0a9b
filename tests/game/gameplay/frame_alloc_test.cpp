// A steady frame of play allocates nothing: waiting to aim, aiming, and the ball in flight.
#include <gtest/gtest.h>

#include "playground_fixture.h"
#include "support/alloc_counter.h"

namespace {

using test::PlaygroundTest;

TEST_F(PlaygroundTest, SteadyFramesOfPlayAllocateNothing) {
  StartRound();
  Play(60);  // the first frames warm the pools up
  long start = test::Allocations();
  Play(30);
  EXPECT_EQ(test::Allocations() - start, 0) << "ready";

  pc->KickTouchDown({0, 0});
  pc->KickTouchMove({-1, -1});
  Play(5);
  start = test::Allocations();
  for (int i = 0; i < 30; ++i) {
    pc->KickTouchMove({-1.f - 0.01f * float(i), -1});
    Play(1);
  }
  EXPECT_EQ(test::Allocations() - start, 0) << "aiming";

  pc->KickTouchUp({-1.3f, -1});
  ASSERT_TRUE(RunUntil([&] { return pc->Kicked; }));
  Play(5);
  start = test::Allocations();
  Play(20);
  EXPECT_EQ(test::Allocations() - start, 0) << "flight";
}

}  // namespace
