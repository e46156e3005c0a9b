/*
 * Exercises an event that holds a list of handlers compared by equality, so that repeated
 * subscription, removal and lookup all work by value. The tests subscribe handlers that record
 * their calls, raise the event and compare the recorded order. The hardest cases are handlers that
 * throw, leave, join or clear the list while it is being walked: the walk follows the live list,
 * not a copy taken at the start. The last tests cover a holder that creates its event on demand
 * and an event built from a single handler.
 */
#include "framework/core/safe_event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using Tesk::SafeEvent;
using Tesk::SafeEventRef;
using Event = SafeEvent<void(int)>;
using Handler = Event::Handler;

// Both factories capture the fixture, so their handlers must not outlive the test. Throwing
// records its name before it throws, which tells a handler that ran and failed from one that was
// not called.
struct Events : test::EngineTest {
  std::vector<std::string> calls;
  Handler Note(std::string name) {
    return [this, name](int) { calls.push_back(name); };
  }
  Handler Throwing(std::string name) {
    return [this, name](int) {
      calls.push_back(name);
      throw std::runtime_error(name + " failed");
    };
  }
};

struct Listener {
  int heard = 0;
  void Hear(int value) { heard += value; }
};

// The counter is global because a plain function can capture nothing; a test has to reset it
// before raising.
int g_free_calls = 0;
void FreeHandler(int) { ++g_free_calls; }

TEST_F(Events, EachHandlerIsSubscribedOnceAndCalledInOrder) {
  Event event;
  Listener listener;
  Handler a = Note("a"), b = Note("b");
  event += a;
  event += Handler::Bind(&listener, &Listener::Hear);
  event += b;
  event += a;
  event += Handler::Bind(&listener, &Listener::Hear);
  event += &FreeHandler;
  event += &FreeHandler;
  event += Handler();  // an absent handler is ignored
  // Eight subscriptions leave four: a, Hear, b and FreeHandler. Each repeat is dropped and the
  // first position is kept.
  EXPECT_EQ(event.Count(), 4);
  g_free_calls = 0;
  event.Invoke(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  // The sum is 5, not 10, so the second Bind was equal to the first one.
  EXPECT_EQ(listener.heard, 5);
  EXPECT_EQ(g_free_calls, 1);

  std::vector<Handler> list = event.GetInvocationList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], a);
  EXPECT_EQ(list[2], b);

  // A newly bound handler removes the stored one, as the two match by object and method.
  event -= Handler::Bind(&listener, &Listener::Hear);
  event -= a;
  // Removing a handler that has already left changes nothing, so b and FreeHandler remain.
  event -= a;
  EXPECT_EQ(event.Count(), 2);
  EXPECT_EQ(event.CopyToList().front(), b);
}

TEST_F(Events, AThrowingHandlerIsLoggedAndDroppedWhileTheOthersGoOn) {
  Event event;
  event += Note("a");
  event += Throwing("bad");
  event += Note("c");
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "bad", "c", "a", "c"}));
  EXPECT_EQ(event.Count(), 2);
  EXPECT_EQ(Logged(eng::log::Level::Exception, "SafeEvent runtime_error - bad failed"), 1);
}

TEST_F(Events, AHandlerThatUnsubscribesItselfDoesNotDisturbTheWalk) {
  Event event;
  // Declared before it is assigned because the lambda refers to itself by name; it is subscribed
  // only after the assignment.
  Handler self;
  self = [&](int) {
    calls.push_back("self");
    event -= self;
  };
  event += Note("a");
  event += self;
  event += Note("c");
  event.Invoke(0);
  event.Invoke(0);
  // When self leaves, c moves into its place in the list. The walk must not step over that place,
  // or c would be missing from the first raise.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "self", "c", "a", "c"}));
}

TEST_F(Events, AHandlerThatUnsubscribesItselfAndThrowsIsDroppedOnce) {
  Event event;
  Handler self;
  self = [&](int) {
    event -= self;
    throw std::logic_error("after leaving");
  };
  event += self;
  event += Note("b");
  event.Invoke(0);
  event.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "b"}));
  // The handler has already left when its exception arrives. Dropping by position at that point
  // would take b, which now stands there.
  EXPECT_EQ(event.Count(), 1);
  EXPECT_EQ(Logged(eng::log::Level::Exception, "logic_error - after leaving"), 1);
}

TEST_F(Events, AHandlerAddedDuringTheWalkIsReachedUnlessTheLastOneAddedIt) {
  Event event;
  Handler late = Note("late");
  event += [&](int) {
    calls.push_back("first");
    event += late;
  };
  event += Note("last");
  event.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "late"}));

  Event other;
  other += Note("only");
  // This lambda is the last one when it is called, so the walk ends with it and late waits for the
  // next raise. In that raise late is already listed, and adding it again has no effect.
  other += [&](int) { other += late; };
  calls.clear();
  other.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"only"}));
  other.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"only", "only", "late"}));
}

TEST_F(Events, HandlersRemovedOrClearedDuringTheWalkAreNotCalled) {
  Event event;
  Handler b = Note("b");
  event += [&](int) { event -= b; };
  event += b;
  event += [&](int) { event.Clear(); };
  event += Note("d");
  event.Invoke(0);
  // The first handler takes b out before its turn and the third clears the list before d, so
  // neither recorder runs.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(event.Count(), 0);
  EXPECT_FALSE(event);
}

TEST_F(Events, InvokeAndClearKeepsOnlyTheHandlersSubscribedDuringTheCall) {
  Event event;
  Handler fresh = Note("fresh");
  Handler again;
  again = [&](int) {
    calls.push_back("again");
    event += again;  // a handler can subscribe itself for the next time
  };
  event += [&](int) {
    calls.push_back("adder");
    event += fresh;
  };
  event += Throwing("bad");
  event += again;
  event.InvokeAndClear(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "bad", "again"}));
  // The original list is emptied before its handlers run. That lets again subscribe anew instead
  // of being ignored as a duplicate, and it keeps fresh and again from being cleared afterwards.
  EXPECT_EQ(event.Count(), 2);
  EXPECT_EQ(event.GetInvocationList()[0], fresh);
  EXPECT_EQ(event.GetInvocationList()[1], again);
  EXPECT_EQ(Logged(eng::log::Level::Exception, "SafeEvent runtime_error - bad failed"), 1);
}

TEST_F(Events, NestedRaisesOfTheSameEventStaySound) {
  Event event;
  bool nested = false;
  event += Note("a");
  event += [&](int) {
    // The inner raise reaches this same handler, which finds the flag set and returns, so there is
    // only one nested raise.
    if (std::exchange(nested, true)) return;
    event.InvokeAndClear(0);  // empties the event under the outer walk
  };
  event += Note("c");
  event.Invoke(0);
  // The inner raise called everyone once; the outer walk finds nothing left after it.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "c"}));
  EXPECT_EQ(event.Count(), 0);
}

TEST_F(Events, AStaticEventStaysAbsentUntilItsFirstSubscription) {
  SafeEventRef<void(int)> ref;
  Handler a = Note("a");
  // Removing, adding an empty handler and raising must all work without creating the event.
  ref -= a;
  ref += Handler();
  ref.Invoke(0);
  ref.InvokeAndClear(0);
  EXPECT_FALSE(ref.exists());
  EXPECT_FALSE(ref);

  ref += a;
  ASSERT_TRUE(ref.exists());
  EXPECT_TRUE(ref);
  ref.Invoke(0);
  Event* made = ref.get();
  ref -= a;
  EXPECT_EQ(ref.get(), made);  // stays in place when empty
  // The holder converts to false both when the event is absent and when it exists without
  // handlers.
  EXPECT_FALSE(ref);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(Events, ConvertedFromAHandler) {
  SafeEvent<void()> event = Tesk::Action([&] { calls.push_back("x"); });
  EXPECT_EQ(event.Count(), 1);
  event.Invoke();
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
