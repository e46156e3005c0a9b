#include "game/shell/live_instance.h"

#include <gtest/gtest.h>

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

TEST_F(LiveInstanceTest, AFreshEngineStartsWithNone) {
  eng::GameObject::Create("Kept")->AddComponent<Scoreboard>();
  ASSERT_NE(Scoreboard::Instance(), nullptr);
  TearDown();
  SetUp();
  EXPECT_EQ(Scoreboard::Instance(), nullptr);
}

}  // namespace
