// Counts heap allocations while tweens run and while tweens come and go: none may happen.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"
#include "support/alloc_counter.h"


namespace {

using eng::LoopType;
namespace Tweens = eng::Tweens;

struct Gauge : eng::Component {
  // The plain float that the getter and setter below read and write.
  float fill = 0;
};

using TweenAllocations = test::EngineTest;

TEST_F(TweenAllocations, TwoHundredTweensAndTenSequencesRunWithoutAllocating) {
  // The sizes are exact: 200 single tweens plus three inside each of the ten sequences make 230.
  // Growth of the pools therefore cannot hide in the run.
  Tweens::Setup({.tween_capacity = 230, .sequence_capacity = 10});
  int callbacks = 0;
  for (int i = 0; i < 100; ++i) {
    auto& t = eng::GameObject::Create("mover")->transform();
    // Endless loops keep every tween alive for the whole measurement. The default, fixed and
    // unscaled clocks are all in use across this test.
    Tweens::Move(t, {5, float(i), 0}, 0.3f + 0.01f * float(i)).SetLoops(-1, LoopType::Yoyo);
    Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f).SetLoops(-1).SetUpdate(eng::TweenClock::Fixed);
  }
  for (int i = 0; i < 10; ++i) {
    auto* g = eng::GameObject::Create("gauge")->AddComponent<Gauge>();
    auto fill = [g](float end, float seconds) {
      return Tweens::To<float>([g] { return g->fill; }, [g](float v) { g->fill = v; }, end, seconds)
          .SetTarget(g);
    };
    Tweens::NewSequence()
        .Append(fill(1, 0.2f))
        .Join(Tweens::ScaleX(g->transform(), 2, 0.1f))
        .AppendInterval(0.1f)
        .AppendCallback([&callbacks] { ++callbacks; })
        .Append(fill(0, 0.2f).SetLoops(2, LoopType::Yoyo))
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(eng::TweenClock::Unscaled);
  }
  // The 200 tweens and ten sequences count; the 30 tweens inside the sequences do not.
  ASSERT_EQ(Tweens::ActiveCount(), 210);
  // First frames may still allocate, so they run before the count is taken.
  Frames(5);
  long before = test::Allocations();
  Frames(200);
  EXPECT_EQ(test::Allocations() - before, 0);
  // Proves that the sequences really ran, since idle ones would not allocate either.
  EXPECT_GT(callbacks, 10);
  EXPECT_EQ(Tweens::ActiveCount(), 210);
}

// Makes short tweens and delayed calls every frame, as play does.
struct Spawner : eng::Component {
  // Raised by two callbacks for each frame's spawning, the delayed call and the sequence.
  int done = 0;
  void Update() override {
    Tweens::DelayedCall(0.1f, [this] { ++done; });
    Tweens::MoveY(transform(), float(done % 3), 0.15f).SetEase(eng::Ease::OutBounce);
    Tweens::NewSequence().AppendInterval(0.05f).AppendCallback([this] { ++done; });
  }
};

TEST_F(TweenAllocations, TweensThatComeAndGoReuseTheirRecords) {
  auto* spawner = eng::GameObject::Create("spawner")->AddComponent<Spawner>();
  // Lets the number of live tweens level off, so that new ones can take the records of finished
  // ones.
  Frames(30);
  long before = test::Allocations();
  Frames(200);
  EXPECT_EQ(test::Allocations() - before, 0);
  // 230 frames start at most 460 callbacks, and the last few are still waiting, so 300 leaves a
  // margin.
  EXPECT_GT(spawner->done, 300);
}

}  // namespace
