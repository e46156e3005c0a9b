/*
 * Checks a holder that gives access to the current object of a type through a static Get. A member
 * built with `this` claims the place for its owner. The newest owner wins, and the place empties
 * when that owner goes or when a new engine run starts.
 */
#include "game/shell/live_instance.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

class Scoreboard : public eng::Component {
 public:
  static Scoreboard* Instance() { return LiveInstance<Scoreboard>::Get(); }

 private:
  LiveInstance<Scoreboard> live_{this};
};

using LiveInstanceTest = test::EngineTest;

TEST_F(LiveInstanceTest, TheNewestTakesThePlaceAndAnOlderOneGoingLeavesIt) {
  EXPECT_EQ(Scoreboard::Instance(), nullptr);
  auto* first = eng::GameObject::Create("First")->AddComponent<Scoreboard>();
  EXPECT_EQ(Scoreboard::Instance(), first);
  auto* second = eng::GameObject::Create("Second")->AddComponent<Scoreboard>();
  EXPECT_EQ(Scoreboard::Instance(), second);
  // The older object goes while the newer holds the place, so its destruction must not clear an
  // entry that is no longer its own.
  eng::DestroyImmediate(first->gameObject());
  EXPECT_EQ(Scoreboard::Instance(), second);
  eng::DestroyImmediate(second->gameObject());
  EXPECT_EQ(Scoreboard::Instance(), nullptr);
}

TEST_F(LiveInstanceTest, AnObjectOnAnInactiveRootCountsFromItsCreation) {
  auto* root = eng::GameObject::Create("Layout");
  root->SetActive(false);
  auto* board = root->AddComponent<Scoreboard>();
  EXPECT_EQ(Scoreboard::Instance(), board);
}

// An owner outside the world is never destroyed by the shutdown: only the process state's
// clearing can empty its place.
struct Unmanaged {
  LiveInstance<Unmanaged> live{this};
};

TEST_F(LiveInstanceTest, AFreshEngineStartsWithNone) {
  auto kept = std::make_unique<Unmanaged>();
  ASSERT_EQ(LiveInstance<Unmanaged>::Get(), kept.get());
  // `kept` is still alive here, so its destructor cannot be what empties the place.
  NextRun();
  EXPECT_EQ(LiveInstance<Unmanaged>::Get(), nullptr);
}

}  // namespace
