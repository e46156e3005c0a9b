/*
 * Exercises the static scene manager through its public calls: lookup by build index, blocking and
 * async loads, additive loads, unloads and empty scenes. The fixture registers two scenes whose
 * callbacks each create one object, so finding that object shows that the callback ran. Tests
 * begin in an active scene named "Test", and async work moves forward only as frames are run.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

class Scenes : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::SceneManager::Register("First", [](eng::Scene&) { eng::GameObject::Create("first-obj"); });
    eng::SceneManager::Register("Second", [](eng::Scene&) { eng::GameObject::Create("second-obj"); });
  }
};

TEST_F(Scenes, RegistrationOrderIsTheBuildIndex) {
  EXPECT_EQ(eng::SceneManager::sceneCountInBuildSettings(), 2);
  EXPECT_EQ(eng::SceneManager::GetSceneNameByBuildIndex(0), "First");
  EXPECT_EQ(eng::SceneManager::GetBuildIndex("Second"), 1);
  EXPECT_EQ(eng::SceneManager::GetBuildIndex("Nope"), -1);
}

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  auto* keep = eng::GameObject::Create("keep");
  eng::DontDestroyOnLoad(keep);
  // A handle tests false once its object is destroyed, so it can be asked after the load, where a
  // raw pointer would dangle.
  eng::Handle<eng::GameObject> stray(eng::GameObject::Create("stray"));
  std::vector<std::string> changes;
  // The listener captures a local vector by reference, so it has to be removed before the test
  // returns.
  int id = eng::SceneManager::activeSceneChanged.Add(
      [&](eng::Scene*, eng::Scene* now) { changes.push_back(now->name()); });
  ASSERT_TRUE(eng::SceneManager::LoadScene("First"));
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "First");
  EXPECT_EQ(eng::SceneManager::sceneCount(), 1);
  EXPECT_FALSE(stray);
  EXPECT_TRUE(eng::GameObject::Find("keep"));
  EXPECT_TRUE(eng::GameObject::Find("first-obj"));
  EXPECT_EQ(eng::GameObject::Find("first-obj")->scene()->name(), "First");
  EXPECT_EQ(changes, std::vector<std::string>{"First"});
  eng::SceneManager::activeSceneChanged.Remove(id);
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = eng::SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  // Has to be cleared before any frame runs: the additive test shows a load finishing within three
  // frames, so the five below would otherwise activate the scene.
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed = [&](eng::AsyncOperation&) { ++completed; };
  EXPECT_FLOAT_EQ(op->progress(), 0);
  Frames(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Test");
  op->allowSceneActivation = true;
  // One frame after permission is enough to activate the scene, finish the operation and call the
  // callback, exactly once.
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Second");
}

TEST_F(Scenes, AdditiveLoadAndUnload) {
  auto op = eng::SceneManager::LoadSceneAsync("First", eng::LoadSceneMode::Additive);
  Frames(3);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(eng::SceneManager::sceneCount(), 2);
  // An additive load leaves the active scene as it was; only the scene count grows, from 1 to 2.
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Test");
  eng::Handle<eng::GameObject> obj(eng::GameObject::Find("first-obj"));
  ASSERT_TRUE(obj);
  std::string unloaded;
  int id = eng::SceneManager::sceneUnloaded.Add([&](const std::string& n) { unloaded = n; });
  auto un = eng::SceneManager::UnloadSceneAsync(eng::SceneManager::GetSceneByName("First"));
  Frames(2);
  EXPECT_TRUE(un->isDone());
  EXPECT_FALSE(obj);
  EXPECT_EQ(unloaded, "First");
  EXPECT_EQ(eng::SceneManager::sceneCount(), 1);
  eng::SceneManager::sceneUnloaded.Remove(id);
}

TEST_F(Scenes, MissingSceneIsADetectableFailure) {
  EXPECT_EQ(eng::SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_FALSE(eng::SceneManager::LoadScene("Nowhere"));
  // Two failed loads, one async and one blocking, leave two errors that name the scene, and the
  // active scene stays.
  EXPECT_EQ(Logged(eng::log::Level::Error, "Nowhere"), 2);
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Test");
}

TEST_F(Scenes, EmptySceneCanBeMadeAndActivated) {
  eng::Scene* empty = eng::SceneManager::CreateScene("None");
  ASSERT_TRUE(empty);
  EXPECT_EQ(eng::SceneManager::CreateScene("None"), nullptr);  // names are unique
  EXPECT_TRUE(eng::SceneManager::SetActiveScene(empty));
  auto* go = eng::GameObject::Create("x");
  // New objects go into the active scene, which makes this one the only root there.
  EXPECT_EQ(go->scene(), empty);
  EXPECT_EQ(empty->rootCount(), 1);
}

TEST_F(Scenes, TimeSinceLevelLoadRestartsOnSingleLoad) {
  Frames(10);
  // Ten frames of 0.02 s each.
  EXPECT_NEAR(eng::Time::timeSinceLevelLoad(), 0.2, 1e-4);
  eng::SceneManager::LoadScene("First");
  EXPECT_NEAR(eng::Time::timeSinceLevelLoad(), 0, 1e-6);
}

}  // namespace
