/*
 * Checks that an agent type has one instance, kept under a shared host object, and that it can be
 * made again after it is destroyed. CheckAgent creates the agent, either directly or from a
 * registered template, and Instance only reports what exists. The tests step a frame where a
 * removal has to take effect.
 */
#include <gtest/gtest.h>

#include "engine/core/templates.h"
#include "framework/core/agent_object.h"
#include "framework/core/next_frame_call.h"
#include "support/engine_fixture.h"

namespace {

struct Probe final : Tesk::AgentObject<Probe> {
  int wakes = 0;
  void AgentAwake() override { ++wakes; }
};

using Agents = test::EngineTest;

TEST_F(Agents, OneInstanceOnThePersistentHost) {
  // Asking for the instance does not create it; that takes CheckAgent.
  EXPECT_EQ(Probe::Instance(), nullptr);
  Probe::CheckAgent();
  Probe* first = Probe::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject()->name(), "ServiceContainer");
  Probe::CheckAgent();
  EXPECT_EQ(Probe::Instance(), first);
  // A second one placed in a scene removes itself; the first stays.
  auto* dup = eng::GameObject::Create("scene obj")->AddComponent<Probe>();
  Frames(1);
  EXPECT_EQ(Probe::Instance(), first);
  // Only the surplus component goes; the scene object that carried it is still found.
  EXPECT_EQ(eng::GameObject::Find("scene obj")->GetComponent<Probe>(), nullptr);
  (void)dup;
  // The host survives scene loads.
  eng::SceneManager::Register("Other", [](eng::Scene&) {});
  eng::SceneManager::LoadScene("Other");
  EXPECT_EQ(Probe::Instance(), first);
  // The duplicate and the scene load did not wake the first agent again.
  EXPECT_EQ(first->wakes, 1);
}

TEST_F(Agents, AfterTheAgentIsDestroyedTheNextUseMakesAFreshOne) {
  Probe::CheckAgent();
  eng::DestroyImmediate(Probe::Instance());
  // The instance is cleared at once, without a frame in between.
  EXPECT_EQ(Probe::Instance(), nullptr);
  Probe::CheckAgent();
  EXPECT_TRUE(Probe::Instance());
}

TEST_F(Agents, TemplatesAndTheContainerGuard) {
  // With no template under this path the call returns false and logs a warning.
  EXPECT_FALSE(Probe::CheckAgent("Missing/Probe"));
  EXPECT_EQ(Logged(eng::log::Level::Warning, "Probe"), 1);
  // The builder must attach to the parent it is given, which is how the agent ends up under the
  // host.
  eng::Templates::Register("Services/Probe", [](eng::Transform* parent) {
    auto* go = eng::GameObject::Create("Probe", parent);
    go->AddComponent<Probe>();
    return go;
  });
  EXPECT_TRUE(Probe::CheckAgent("Services/Probe"));
  ASSERT_TRUE(Probe::Instance());
  EXPECT_EQ(Probe::Instance()->gameObject()->transform().parent()->gameObject()->name(),
            "ServiceContainer");
  auto* host = Tesk::ServiceContainer::hostObject();
  Probe::Destroy(host);
  // The frame gives a delayed destruction time to happen, so the check below would notice it.
  Frames(1);
  EXPECT_EQ(Tesk::ServiceContainer::hostObject(), host);
  EXPECT_EQ(Logged(eng::log::Level::Error, "It is impossible to destroy a service container!"), 1);
}

}  // namespace
