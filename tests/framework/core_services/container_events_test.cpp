#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/input.h"
#include "engine/core/prefs.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "framework/core/application_event_agent.h"
#include "framework/core/service_container.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::ApplicationEventAgent;
using Tesk::ServiceContainer;
using Level = eng::log::Level;

struct AppEvents : test::EngineTest {
  std::vector<bool> pauses;
  ApplicationEventAgent::PauseHandler onPause = [this](bool p) { pauses.push_back(p); };
  void Background(bool background) {
    eng::Input::PushBackground(background);
    Frames(1);
  }
};

TEST_F(AppEvents, TheAgentComesWithTheFirstSubscriptionAndStaysOne) {
  EXPECT_EQ(ApplicationEventAgent::Instance(), nullptr);
  ApplicationEventAgent::AddOnPause(onPause);
  ApplicationEventAgent::AddOnPause(onPause);  // once only
  ApplicationEventAgent* agent = ApplicationEventAgent::Instance();
  ASSERT_TRUE(agent);
  EXPECT_EQ(agent->gameObject(), ServiceContainer::hostObject());

  // A second agent placed in a scene removes itself; the first keeps the events.
  auto* scene_object = eng::GameObject::Create("Placed");
  scene_object->AddComponent<ApplicationEventAgent>();
  Background(true);
  EXPECT_EQ(ApplicationEventAgent::Instance(), agent);
  EXPECT_EQ(scene_object->GetComponent<ApplicationEventAgent>(), nullptr);
  EXPECT_EQ(pauses, std::vector<bool>{true});

  // Without an agent nothing is raised; the next subscription makes a fresh one that raises
  // the handlers subscribed before.
  eng::DestroyImmediate(agent);
  Background(false);
  EXPECT_EQ(pauses, std::vector<bool>{true});
  int focus_changes = 0;
  ApplicationEventAgent::FocusHandler onFocus = [&](bool) { ++focus_changes; };
  ApplicationEventAgent::AddOnFocus(onFocus);
  ASSERT_TRUE(ApplicationEventAgent::Instance());
  Background(true);
  EXPECT_EQ(pauses, (std::vector<bool>{true, true}));
  EXPECT_EQ(focus_changes, 1);  // going to the background loses focus too
  ApplicationEventAgent::RemoveOnFocus(onFocus);
}

TEST_F(AppEvents, QuitAlwaysFlushesThePreferenceStore) {
  ApplicationEventAgent::AddOnPause(onPause);  // an agent, with no quit handler
  eng::Prefs::SetInt("Coins", 5);
  ASSERT_TRUE(eng::Prefs::Dirty());
  eng::World::BroadcastQuit();
  EXPECT_FALSE(eng::Prefs::Dirty());

  // A quit handler that throws is logged and dropped; the store is still flushed.
  int later_handler = 0;
  ApplicationEventAgent::QuitHandler thrower = [] { throw std::runtime_error("quit failed"); };
  ApplicationEventAgent::QuitHandler counter = [&] { ++later_handler; };
  ApplicationEventAgent::AddOnQuit(thrower);
  ApplicationEventAgent::AddOnQuit(counter);
  eng::Prefs::SetInt("Coins", 6);
  eng::World::BroadcastQuit();
  EXPECT_FALSE(eng::Prefs::Dirty());
  EXPECT_EQ(later_handler, 1);
  EXPECT_EQ(Logged(Level::Exception, "quit failed"), 1);
  EXPECT_EQ(ApplicationEventAgent::applicationQuit().Count(), 1);
  ApplicationEventAgent::RemoveOnQuit(counter);
}

TEST_F(AppEvents, ServicePanelsStackOnTheServiceCanvas) {
  for (const char* name : {"PanelA", "PanelB", "Fade"})
    eng::Templates::Register(
        name, [name](eng::Transform* parent) { return eng::GameObject::Create(name, parent); });
  EXPECT_FALSE(ServiceContainer::hasCanvas());
  eng::GameObject* a = ServiceContainer::InstantiateUI("PanelA");
  eng::GameObject* b = ServiceContainer::InstantiateUI("PanelB");
  eng::GameObject* fade = ServiceContainer::InstantiateUI("Fade", true);
  ASSERT_TRUE(a && b && fade);
  eng::Transform* canvas = ServiceContainer::canvas();
  EXPECT_EQ(canvas->gameObject()->name(), "ServiceCanvas");
  EXPECT_EQ(canvas->parent(), &ServiceContainer::hostObject()->transform());
  // Drawn in sibling order: the one placed first lies beneath the others.
  EXPECT_EQ(canvas->GetChild(0), &fade->transform());
  EXPECT_EQ(canvas->GetChild(1), &a->transform());
  EXPECT_EQ(canvas->GetChild(2), &b->transform());
  EXPECT_EQ(ServiceContainer::InstantiateUI("Missing"), nullptr);

  // Scene loads leave the host and the canvas in place.
  eng::SceneManager::Register("Next", [](eng::Scene&) {});
  eng::SceneManager::LoadScene("Next");
  EXPECT_EQ(ServiceContainer::canvas(), canvas);
  EXPECT_EQ(canvas->childCount(), 3);
}

}  // namespace
