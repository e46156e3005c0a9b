/*
 * Checks a store of named values, a weighted random choice and a list that deals its elements in
 * shuffled order. The weighted choice turns weights into rising shares and searches them for a
 * random number, so the search and the table are tested first and the draws after them. Fixed
 * seeds make the random tests repeatable. The list shuffles its own storage, so the expected
 * results are read back from the list itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "framework/core/buffer_manager.h"
#include "framework/core/random_list.h"
#include "framework/core/weighted_random.h"

namespace {

using Tesk::BufferManager;
using Tesk::RandomList;
using Tesk::WeightedRandom;

TEST(BufferManager, GivesStoredValuesOfTheAskedTypeOnly) {
  BufferManager::SetVar("score", 12);
  BufferManager::SetVar("name", std::string("kid"));
  EXPECT_EQ(BufferManager::GetVar<int>("score"), 12);
  EXPECT_EQ(BufferManager::GetVar<std::string>("name"), "kid");
  // The name exists but holds an int, so the fallback is returned; the 12 is not converted.
  EXPECT_EQ(BufferManager::GetVar<float>("score", 2.5f), 2.5f);
  EXPECT_EQ(BufferManager::GetVar<int>("missing", -1), -1);
  BufferManager::SetVar("score", 13);
  EXPECT_EQ(BufferManager::GetVar<int>("score"), 13);
  BufferManager::RemoveVar("score");
  BufferManager::RemoveVar("name");
  // Removing a name that is already gone is allowed.
  BufferManager::RemoveVar("name");
  EXPECT_EQ(BufferManager::GetVar<int>("score", -1), -1);
  BufferManager::SetVar("score", 1);  // usable again once emptied
  EXPECT_EQ(BufferManager::GetVar<int>("score"), 1);
  // The store is reached through static calls and outlives the test, so the name is removed again.
  BufferManager::RemoveVar("score");
}

TEST(WeightedRandom, BinarySearch) {
  const std::vector<float> three{0.25f, 0.5f, 1.0f};
  const std::vector<float> four{0.2f, 0.4f, 0.6f, 1.0f};
  // The expected index is that of the first entry not below the needle: 0.25 gives 0, 0.3 gives 1.
  // A needle above the last entry gives the table's size, as 1.5 gives 3.
  struct Case {
    const std::vector<float>* lookups;
    float needle;
    int expected;
  } cases[] = {
      {&three, 0.0f, 0},  {&three, 0.25f, 0}, {&three, 0.3f, 1}, {&three, 0.5f, 1},
      {&three, 0.75f, 2}, {&three, 1.0f, 2},  {&three, 1.5f, 3}, {&four, 0.1f, 0},
      {&four, 0.3f, 1},   {&four, 0.5f, 2},   {&four, 0.6f, 2},  {&four, 0.7f, 3},
  };
  for (auto& c : cases)
    EXPECT_EQ(WeightedRandom::BinarySearch(c.needle, *c.lookups), c.expected) << c.needle;
  // Tables of one entry or none give 0 whatever the needle, so an index of 0 does not prove that
  // there is an entry.
  EXPECT_EQ(WeightedRandom::BinarySearch(0.9f, std::vector<float>{0.5f}), 0);
  EXPECT_EQ(WeightedRandom::BinarySearch(0.9f, std::vector<float>{}), 0);
}

TEST(WeightedRandom, LookupsAreCumulativeShares) {
  // The running sums 1, 2, 4 are divided by the total of 4.
  EXPECT_EQ(WeightedRandom::CalcLookups(std::vector<float>{1, 1, 2}),
            (std::vector<float>{0.25f, 0.5f, 1.0f}));
  // A random value of 0.75 over the weights 1, 1, 2 picks the last.
  EXPECT_EQ(
      WeightedRandom::BinarySearch(0.75f, WeightedRandom::CalcLookups(std::vector<float>{1, 1, 2})),
      2);
  // With a total of zero the shares are made equal, which avoids dividing by zero.
  EXPECT_EQ(WeightedRandom::CalcLookups(std::vector<float>{0, 0}),
            (std::vector<float>{0.5f, 1.0f}));
  // No weights means no choice: -1 has to be checked for before it is used as an index.
  EXPECT_EQ(WeightedRandom::RandomW(std::vector<float>{}), -1);
  EXPECT_EQ(WeightedRandom::PrecalculatedRandomW(std::vector<float>{}), -1);
}

TEST(WeightedRandom, DrawsFollowTheWeightsAndStayInsideTheTable) {
  eng::Random::Seed(21);
  int counts[3] = {};
  for (int i = 0; i < 8000; ++i) ++counts[WeightedRandom::RandomW(std::vector<float>{1, 1, 2})];
  // Weights 1, 1, 2 are a quarter, a quarter and a half of 8000 draws.
  EXPECT_NEAR(counts[0], 2000, 200);
  EXPECT_NEAR(counts[1], 2000, 200);
  EXPECT_NEAR(counts[2], 4000, 200);
  // A last entry below 1, as rounding can leave it, must not give an index past the end.
  const std::vector<float> short_of_one{0.5f, 0.99f};
  // A random number above 0.99 makes the plain search return 2, one past the end, so the draw has
  // to bring it back to 1. About one draw in a hundred lands there, and 2000 draws make that case
  // all but certain.
  for (int i = 0; i < 2000; ++i) {
    int index = WeightedRandom::PrecalculatedRandomW(short_of_one);
    ASSERT_TRUE(index == 0 || index == 1) << index;
  }
}

TEST(RandomList, CyclesThroughOneShuffledOrderStartingAtItsSecondElement) {
  eng::Random::Seed(4);
  RandomList<std::string> list(std::vector<std::string>{"a", "b", "c"});
  std::vector<std::string> got;
  for (int i = 0; i < 6; ++i) got.push_back(list.Get());
  // The order is copied after the draws, once the list has shuffled itself.
  const std::vector<std::string> order(list.begin(), list.end());
  // The position moves on before an element is read, so three elements come out as 1, 2, 0 and
  // then repeat.
  EXPECT_EQ(got,
            (std::vector<std::string>{order[1], order[2], order[0], order[1], order[2], order[0]}));
  // An empty list gives the type's default value.
  EXPECT_EQ(RandomList<int>().Get(), 0);
}

TEST(RandomList, ReshufflesWhenForcedOrGrownByTwo) {
  eng::Random::Seed(9);
  RandomList<int> list(std::vector<int>{1, 2, 3});
  list.Get();
  list.push_back(4);  // one more: the order goes on
  std::vector<int> before(list.begin(), list.end());
  // The first draw took position 1, so this one takes position 2 of the unchanged order.
  EXPECT_EQ(list.Get(), before[2]);
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), before);

  list.push_back(5);  // two more than at the shuffle: a new cycle
  // The list was shuffled at three elements and now has five, so this draw shuffles again and
  // starts at position 1.
  int got = list.Get();
  EXPECT_EQ(got, list[1]);
  // This moves on to position 2, so getting position 1 after the forced shuffle proves a restart.
  list.Get();
  list.ForceShuffle();
  got = list.Get();
  EXPECT_EQ(got, list[1]);
}

TEST(RandomList, ShrinkingByOneWrapsInsteadOfRunningOffTheEnd) {
  eng::Random::Seed(2);
  RandomList<int> list(std::vector<int>{1, 2, 3});
  list.Get();
  list.Get();  // at the last position
  // Two elements are left while the position is still 2. Losing one does not cause a shuffle, so
  // the next draws wrap to 0 and then 1.
  list.pop_back();
  int got = list.Get();
  EXPECT_EQ(got, list[0]);
  got = list.Get();
  EXPECT_EQ(got, list[1]);
}

}  // namespace
