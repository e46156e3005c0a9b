/*
 * Tests a set of static helpers: shuffling and random picks, array copies, enumeration names, text
 * conversion, hashing, a stored device identifier and stored time stamps. Tests of randomness make
 * many draws and check what holds for all of them, such as which results occur at all. Helpers
 * that need a scene, preferences or the clock run on the engine fixture, the others as plain
 * tests. The time stamp tests set the local clock to exact moments and compare the time elapsed
 * since the stored stamp.
 */
#include "framework/core/utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "support/engine_fixture.h"

namespace {

// The gap between 1 and 5 matters: Shape(3) is a value without a name, and a random draw has to
// choose among the listed entries rather than from a range of numbers.
enum class Shape { Circle = 0, Square = 1, Star = 5 };

}  // namespace

// A specialization must be declared in a namespace that encloses the primary template, so the
// unnamed namespace is closed before it and opened again after it.
template <>
struct Tesk::EnumNames<Shape> {
  static constexpr EnumEntry<Shape> entries[] = {
      {Shape::Circle, "Circle"}, {Shape::Square, "Square"}, {Shape::Star, "Star"}};
};

namespace {

using Tesk::Utils;

TEST(Utils, ShuffleGivesEveryOrderAboutEquallyOften) {
  eng::Random::Seed(7);
  std::map<std::vector<int>, int> seen;
  // Three elements have 3! = 6 orders, so 6000 shuffles give about 1000 each. The standard
  // deviation is about 29, which puts the limit of 150 at roughly five deviations.
  for (int i = 0; i < 6000; ++i) ++seen[Utils::Shuffle(std::vector<int>{0, 1, 2})];
  ASSERT_EQ(seen.size(), 6u);
  for (auto& [order, times] : seen) EXPECT_NEAR(times, 1000, 150);
}

TEST(Utils, ShuffleLeavesItsArgumentAndShuffleThisChangesIt) {
  eng::Random::Seed(3);
  const std::vector<int> original{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> list = original;
  std::vector<int> copy = Utils::Shuffle(list);
  EXPECT_EQ(list, original);
  // The fixed seed makes this repeatable. An unseeded shuffle of eight elements would return the
  // original order once in 40320 times.
  EXPECT_NE(copy, original);
  EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), original.begin()));
  int array[] = {1, 2, 3, 4, 5, 6, 7, 8};
  Utils::ShuffleThis(array);
  EXPECT_FALSE(std::equal(original.begin(), original.end(), array));
  std::vector<int> one{9}, none;
  // Lists of one and of no elements must pass through without an error.
  Utils::ShuffleThis(one);
  Utils::ShuffleThis(none);
  EXPECT_EQ(one, std::vector<int>{9});
}

TEST(Utils, CopyAndRemoveAt) {
  const std::vector<int> array{10, 20, 30};
  // An index outside the array, such as -1, 3 or INT_MIN here, gives an unchanged copy instead of
  // an error.
  struct Case {
    int index;
    std::vector<int> expected;
  } cases[] = {
      {-1, {10, 20, 30}}, {0, {20, 30}},     {1, {10, 30}},
      {2, {10, 20}},      {3, {10, 20, 30}}, {INT_MIN, {10, 20, 30}},
  };
  for (auto& c : cases) EXPECT_EQ(Utils::CopyAndRemoveAt(array, c.index), c.expected) << c.index;
  EXPECT_TRUE(Utils::CopyAndRemoveAt(std::vector<int>{}, 0).empty());
  EXPECT_EQ(Utils::CopyAndAddToEnd(std::vector<int>{}, 4), std::vector<int>{4});
  EXPECT_EQ(Utils::CopyAndAddToEnd(array, 4), (std::vector<int>{10, 20, 30, 4}));
}

TEST(Utils, GetRandomIndexFindsAMatchOrFallsBackToItsStart) {
  eng::Random::Seed(11);
  const std::vector<int> list{1, 3, 4, 5, 7};
  std::set<int> starts;
  for (int i = 0; i < 200; ++i) {
    // 4 is the only even element, so the search has to wrap past the end to find it from a start
    // behind index 2.
    EXPECT_EQ(Utils::GetRandomElement(list, [](int v) { return v % 2 == 0; }), 4);
    // Nothing matches, so the index returned is the random start itself; callers can't take the
    // result as proof of a match.
    int index = Utils::GetRandomIndex(list, [](int v) { return v > 100; });
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 5);
    EXPECT_LE(list[index], 100);
    starts.insert(index);
  }
  EXPECT_EQ(starts.size(), 5u);  // the fallback is the random start, not a fixed index

  const std::vector<int> empty;
  // A try block is used because the message is compared as well as the type.
  try {
    Utils::GetRandomIndex(empty, [](int) { return true; });
    FAIL() << "no error for an empty list";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Get Random Element from empty list");
  }
  EXPECT_THROW(Utils::GetRandomElement(empty), std::invalid_argument);
}

using UtilsInScene = test::EngineTest;

TEST_F(UtilsInScene, GetRandomElementOverChildrenTakesTheFirstHitFromARandomStart) {
  auto* parent = eng::GameObject::Create("parent");
  for (const char* name : {"rock", "bush", "tree", "bench"})
    eng::GameObject::Create(name)->transform().SetParent(&parent->transform());
  // The selector tests and converts in one step: null means no hit, and anything else is returned
  // as the result.
  auto starts_with_b = [](eng::Transform* t) -> eng::Transform* {
    return t->gameObject()->name()[0] == 'b' ? t : nullptr;
  };
  std::set<std::string> picked;
  // From rock or bush the first hit is bush, from tree or bench it is bench, so both turn up over
  // 100 picks.
  for (int i = 0; i < 100; ++i)
    picked.insert(
        Utils::GetRandomElement(parent->transform(), starts_with_b)->gameObject()->name());
  EXPECT_EQ(picked, (std::set<std::string>{"bush", "bench"}));
  // Over children a failed search gives null, without the fallback to the start that the list
  // version has. A parent with no children also gives null, where an empty list throws.
  auto none = [](eng::Transform*) -> eng::Transform* { return nullptr; };
  EXPECT_EQ(Utils::GetRandomElement(parent->transform(), none), nullptr);
  auto* lonely = eng::GameObject::Create("lonely");
  EXPECT_EQ(Utils::GetRandomElement(lonely->transform(), starts_with_b), nullptr);
}

TEST(Utils, EnumerationNames) {
  // Case and surrounding white space are ignored, but the whole name must match: "Sq" and
  // "Squares" fail. Numbers are refused too, so "1" gives the default although Square has that
  // value.
  struct Case {
    const char* text;
    Shape expected;
  } cases[] = {
      {"Square", Shape::Square}, {"square", Shape::Square}, {"STAR", Shape::Star},
      {" star\t", Shape::Star},  {"", Shape::Circle},       {"Squares", Shape::Circle},
      {"Sq", Shape::Circle},     {"1", Shape::Circle},      {"Circle", Shape::Circle},
  };
  for (auto& c : cases) EXPECT_EQ(Utils::ToEnum(c.text, Shape::Circle), c.expected) << c.text;
  // A different default shows that the fallback is the argument and not simply the first entry.
  EXPECT_EQ(Utils::ToEnum("nothing", Shape::Star), Shape::Star);

  std::set<std::string> names;
  Utils::Add(names, Shape::Star);
  Utils::Add(names, Shape::Star);
  // A value without an entry is added as its number.
  Utils::Add(names, Shape(3));
  EXPECT_EQ(names, (std::set<std::string>{"Star", "3"}));

  eng::Random::Seed(5);
  std::set<Shape> drawn;
  for (int i = 0; i < 100; ++i) drawn.insert(Utils::GetRandomEnum<Shape>());
  EXPECT_EQ(drawn, (std::set<Shape>{Shape::Circle, Shape::Square, Shape::Star}));
}

TEST(Utils, CollectionsAsText) {
  // Sequences are written with their index and maps with their key, after a line with the length.
  // EnumerableToString leaves that line out.
  EXPECT_EQ(Utils::ConvertToString(std::vector<std::string>{"a", "b"}),
            "Length = 2\n0:\ta\n1:\tb\n");
  EXPECT_EQ(Utils::ConvertToString(std::vector<int>{}), "Length = 0\n");
  EXPECT_EQ(Utils::ConvertToString(std::map<std::string, int>{{"x", 1}, {"y", 2}}),
            "Length = 2\nx:\t1\ny:\t2\n");
  EXPECT_EQ(Utils::EnumerableToString(std::set<int>{7, 9}), "0:\t7\n1:\t9\n");
}

TEST(Utils, UnencodeHtmlDeletesNumericReferences) {
  // Numeric references are removed, not decoded, even one with no digits. Named references stay,
  // and so does a reference with no closing semicolon, as in "ab&#2".
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a&#39;b", "ab"},
      {"&#x27;start", "start"},
      {"end&#8212;", "end"},
      {"&#1;&#2;", ""},
      {"a&#;b", "ab"},
      {"a & b; c", "a & b; c"},
      {"Tom&amp;Jerry", "Tom&amp;Jerry"},
      {"open &#39 no end", "open &#39 no end"},
      {"a&#1;b&#2", "ab&#2"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(Utils::UnencodeHtml(c.in), c.out) << c.in;
}

TEST(Utils, CalcMultiplier) {
  // The result is the distance between the first two arguments divided by the third: |5 - 1| / 2 =
  // 2. The vectors below are 5 apart, and 5 / 0.5 = 10. A divisor of 0 gives 0.
  EXPECT_FLOAT_EQ(Utils::CalcMultiplier(5.f, 1.f, 2.f), 2.f);
  EXPECT_FLOAT_EQ(Utils::CalcMultiplier(1.f, 5.f, 0.f), 0.f);
  EXPECT_FLOAT_EQ(Utils::CalcMultiplier(eng::Vec3{1, 1, 0}, eng::Vec3{4, 5, 0}, 0.5f), 10.f);
  EXPECT_FLOAT_EQ(Utils::CalcMultiplier(eng::Vec2{0, 0}, eng::Vec2{3, 4}, 0.f), 0.f);
}

TEST(Utils, Md5Sum) {
  // The digest covers the bytes of the text and is written as 32 lower case hexadecimal digits.
  EXPECT_EQ(Utils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Utils::Md5Sum("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // é, as UTF-8
}

struct Stored : test::EngineTest {
  // The text must be one that Clock::Parse accepts, as its result is dereferenced directly.
  void At(const char* local) { eng::Clock::SetLocalStart(*eng::Clock::Parse(local)); }
};

TEST_F(Stored, TheDeviceIdentifierIsMadeOnceStoredAndFlushed) {
  ASSERT_FALSE(eng::Prefs::HasKey("UID"));
  std::string uid = Utils::GetUID();
  // 32 hexadecimal digits and four hyphens make 36 characters.
  ASSERT_EQ(uid.size(), 36u);
  for (size_t i = 0; i < uid.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23)
      EXPECT_EQ(uid[i], '-');
    else
      EXPECT_TRUE(std::isdigit(uid[i]) || (uid[i] >= 'a' && uid[i] <= 'f')) << uid;
  }
  // In a UUID this digit is the version, and 4 marks one made from random numbers.
  EXPECT_EQ(uid[14], '4');
  EXPECT_EQ(eng::Prefs::GetString("UID"), uid);
  EXPECT_EQ(Utils::GetUID(), uid);
  // The new value is still unsaved here; the flush happens in the next frame, not within GetUID.
  EXPECT_TRUE(eng::Prefs::Dirty());
  Frames(1);
  EXPECT_FALSE(eng::Prefs::Dirty());
}

TEST_F(Stored, TimeStampsAreLocalBinaryDatesAndCountStrictly) {
  At("2024-06-10T12:00:00");
  Utils::SetCurrentTimeToPref("stamp");
  std::string text = eng::Prefs::GetString("stamp");
  ASSERT_FALSE(text.empty());
  // The kind sits in the top two bits, and 2 marks local time. This sets the sign bit, so the
  // stored number is negative.
  EXPECT_EQ(text[0], '-');
  uint64_t bits = uint64_t(std::stoll(text));
  EXPECT_EQ(bits >> 62, 2u);
  // The lower 62 bits hold UTC ticks although the kind says local.
  EXPECT_EQ(int64_t(bits & ((uint64_t(1) << 62) - 1)), eng::Clock::UtcNow().ticks);
  EXPECT_TRUE(eng::Prefs::Dirty());
  Frames(1);
  EXPECT_FALSE(eng::Prefs::Dirty());

  // Puts the clock back to the moment of the stamp, so the elapsed time is zero.
  At("2024-06-10T12:00:00");
  // The comparison is strict: zero elapsed is not more than zero, and below, one second is not
  // more than one second.
  EXPECT_FALSE(Utils::HasTimePassed("stamp", 0));
  EXPECT_FALSE(Utils::HasTimePassed("stamp", std::chrono::seconds(0)));
  At("2024-06-10T12:00:01");
  EXPECT_TRUE(Utils::HasTimePassed("stamp", 0));
  EXPECT_FALSE(Utils::HasTimePassed("stamp", std::chrono::seconds(1)));
  At("2024-06-11T12:00:00");
  // The integer overload counts days. Exactly 24 hours is not yet more than one day; a second
  // later it is.
  EXPECT_FALSE(Utils::HasTimePassed("stamp", 1));
  EXPECT_TRUE(Utils::HasTimePassed("stamp", std::chrono::hours(23)));
  At("2024-06-11T12:00:01");
  EXPECT_TRUE(Utils::HasTimePassed("stamp", 1));
  // About 5.9 million years must still compare as longer than the elapsed day, without wrapping
  // round.
  EXPECT_FALSE(Utils::HasTimePassed("stamp", INT_MAX));
  At("2024-06-09T12:00:00");  // the clock was set back
  EXPECT_FALSE(Utils::HasTimePassed("stamp", 0));
  // The elapsed time is now minus one day, which is more than minus two days but not more than
  // zero.
  EXPECT_TRUE(Utils::HasTimePassed("stamp", -2));
}

TEST_F(Stored, UnreadableTimeStampsGiveTheDefault) {
  // These are an empty text, a word, trailing characters, a number too big for 64 bits, and
  // -(2^62) - 1. The last does parse and is marked local, but its 62 tick bits are all ones, too
  // many for a date.
  for (const char* text : {"", "soon", "-12x", "99999999999999999999", "-4611686018427387905"}) {
    eng::Prefs::SetString("stamp", text);
    EXPECT_TRUE(Utils::HasTimePassed("stamp", 1)) << text;
    EXPECT_FALSE(Utils::HasTimePassed("stamp", 1, false)) << text;
    EXPECT_FALSE(Utils::HasTimePassed("stamp", std::chrono::hours(1), false)) << text;
  }
  EXPECT_TRUE(Utils::HasTimePassed("never set", 1));
  EXPECT_FALSE(Utils::HasTimePassed("never set", std::chrono::minutes(5), false));
}

}  // namespace
