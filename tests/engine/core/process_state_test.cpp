/*
 * Tests a process-wide store that keeps one object per type for the length of an engine run. Get
 * makes the object on the first request and then hands out the same one until the store is
 * cleared. The first test crosses from one run into the next through the fixture; the others use
 * the store directly and call Clear before they start, so that nothing left by earlier tests is
 * counted.
 */
#include "engine/core/process_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

struct Counter {
  int n = 0;
};

using ProcessStates = test::EngineTest;

TEST_F(ProcessStates, WhatOneEngineRunMadeIsGoneInTheNext) {
  eng::ProcessState::Get<Counter>().n = 5;
  eng::Layers::SetName(7, "Seven");
  eng::Templates::Register("Thing", [](eng::Transform*) { return nullptr; });
  eng::SceneManager::Register("Level", [](eng::Scene&) {});
  // The request to quit belongs to the run as well: if it lived on, the next run would begin with
  // it already set.
  eng::Application::Quit();
  Frames(3);
  NextRun();
  // Get makes a new Counter here, so n is back at its initial 0.
  EXPECT_EQ(eng::ProcessState::Get<Counter>().n, 0);
  EXPECT_EQ(eng::Layers::NameToLayer("Seven"), -1);
  EXPECT_FALSE(eng::Templates::Exists("Thing"));
  EXPECT_EQ(eng::SceneManager::sceneCountInBuildSettings(), 0);
  EXPECT_FALSE(eng::Application::quitRequested());
  EXPECT_EQ(eng::Time::frameCount(), 0);
}

// Notes its destruction in a list that outlives every state.
std::vector<std::string>& Destroyed() {
  static std::vector<std::string> names;
  return names;
}
struct First {
  // Only declared here, because the body asks the store for Second, which has to be a complete
  // type by then.
  ~First();
};
struct Second {
  ~Second() { Destroyed().push_back("second"); }
};
// Reaches Second, which was made after it and so went first: a fresh one is made and goes
// in the same pass.
First::~First() {
  Destroyed().push_back("first");
  eng::ProcessState::Get<Second>();
}

TEST(ProcessState, ClearDestroysNewestFirstAndLeavesNothing) {
  eng::ProcessState::Clear();
  Destroyed().clear();
  eng::ProcessState::Get<First>();
  eng::ProcessState::Get<Second>();
  EXPECT_EQ(eng::ProcessState::Count(), 2u);
  eng::ProcessState::Clear();
  // Second was made last and goes first, then First, whose destructor makes another Second. Clear
  // must go on until the store is empty, or that late one would stay behind.
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"second", "first", "second"}));
  EXPECT_EQ(eng::ProcessState::Count(), 0u);
}

struct Made {
  inline static std::atomic<int> count{0};
  Made() {
    ++count;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // others arrive meanwhile
  }
};

TEST(ProcessState, ThreadsAskingAtOnceShareOneState) {
  eng::ProcessState::Clear();
  Made::count = 0;
  std::atomic<bool> go{false};
  // Full size before the threads start, so each writes its own slot without a lock and the vector
  // never moves.
  std::vector<Made*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      seen[i] = &eng::ProcessState::Get<Made>();
    });
  // Releases the waiting threads together, so that their first requests overlap.
  go = true;
  for (auto& t : threads) t.join();
  // The slow constructor leaves time for a second construction to begin, so a count of 1 shows
  // that the other threads waited for the first.
  EXPECT_EQ(Made::count, 1);
  for (Made* m : seen) EXPECT_EQ(m, seen[0]);
  eng::ProcessState::Clear();
}

}  // namespace
