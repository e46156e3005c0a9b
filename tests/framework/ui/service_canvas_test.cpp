/*
 * Checks the overlay canvas shared by service panels, which hangs under the service container's
 * host object and survives a scene load. Panels are made from templates registered by name and
 * join it on top or, on request, beneath the rest. A menu builder given no canvas of its own
 * builds there too, and its buttons take touches through it.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/service_container.h"
#include "framework/ui/canvas_constructor.h"
#include "ui_framework_fixture.h"

namespace {

using Tesk::CanvasConstructor;
using Tesk::ServiceContainer;

struct ServiceCanvasTest : test::FrameworkUiTest {
  // A panel template at `position` that, like a hand-made factory, is built loose and then
  // put under its parent keeping its world placement.
  static void RegisterPanel(const char* name, eng::Vec2 position) {
    // The factory keeps the bare `name` pointer, so the text must live as long as the registration
    // does, as the literals passed here do.
    eng::Templates::Register(name, [name, position](eng::Transform* parent) {
      eng::GameObject* go = eng::GameObject::Create(name);
      go->AddComponent<eng::RectTransform>()->set_anchoredPosition(position);
      go->transform().SetParent(parent);
      return go;
    });
  }
};

TEST_F(ServiceCanvasTest, TheServiceCanvasDrawsAboveAllAndOutlivesSceneLoads) {
  eng::Transform* root = ServiceContainer::canvas();
  eng::GameObject* go = root->gameObject();
  EXPECT_EQ(go->name(), "ServiceCanvas");
  EXPECT_EQ(root->parent(), &ServiceContainer::hostObject()->transform());
  auto* canvas = go->GetComponent<eng::Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->renderMode, eng::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->sortingOrder, 32766);
  // It has a parent, yet counts as a root canvas, since there is no other canvas above it.
  EXPECT_TRUE(canvas->isRootCanvas());
  EXPECT_TRUE(go->GetComponent<eng::GraphicRaycaster>());
  auto* scaler = go->GetComponent<eng::CanvasScaler>();
  ASSERT_TRUE(scaler);
  EXPECT_EQ(scaler->uiScaleMode, eng::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->screenMatchMode, eng::ScreenMatchMode::Expand);
  EXPECT_TRUE(eng::EventSystem::current());

  eng::SceneManager::Register("Next", [](eng::Scene&) {});
  eng::SceneManager::LoadScene("Next");
  Frames(1);
  // The same pointer as before the load: the canvas was kept, not built anew.
  EXPECT_EQ(ServiceContainer::canvas(), root);
  EXPECT_EQ(root->gameObject()->GetComponent<eng::Canvas>()->sortingOrder, 32766);
}

TEST_F(ServiceCanvasTest, PanelsKeepTheirPlacementAndTheFirstGoesBeneath) {
  RegisterPanel("Message", {30, 40});
  RegisterPanel("Warning", {0, 0});
  RegisterPanel("Fade", {-5, 7});
  // Placed on the screen and scaled, so that a placement kept in the world would show.
  ServiceContainer::canvas()->gameObject()->GetComponent<eng::Canvas>()->PlaceOnScreen();
  eng::GameObject* message = ServiceContainer::InstantiateUI("Message");
  eng::GameObject* warning = ServiceContainer::InstantiateUI("Warning");
  eng::GameObject* fade = ServiceContainer::InstantiateUI("Fade", true);
  ASSERT_TRUE(message && warning && fade);
  eng::Transform* root = ServiceContainer::canvas();
  // Later siblings draw over earlier ones. Fade was made last, but its `true` puts it at index 0
  // and moves the other two up to 1 and 2.
  EXPECT_EQ(root->GetChild(0), &fade->transform());
  EXPECT_EQ(root->GetChild(1), &message->transform());
  EXPECT_EQ(root->GetChild(2), &warning->transform());
  // The factory's SetParent keeps the world placement, which on a scaled canvas alters the
  // anchored position, so InstantiateUI has to bring the template's own 30, 40 back.
  EXPECT_EQ(message->GetComponent<eng::RectTransform>()->anchoredPosition(), eng::Vec2(30, 40));
  EXPECT_EQ(fade->GetComponent<eng::RectTransform>()->anchoredPosition(), eng::Vec2(-5, 7));
  EXPECT_EQ(ServiceContainer::InstantiateUI("Missing"), nullptr);

  // Panels go with the service canvas through a scene load.
  eng::SceneManager::Register("Next", [](eng::Scene&) {});
  eng::SceneManager::LoadScene("Next");
  Frames(1);
  // Still three: the unknown name added nothing, and the load took nothing away.
  EXPECT_EQ(root->childCount(), 3);
}

TEST_F(ServiceCanvasTest, ABuilderWithoutACanvasBuildsOnTheServiceCanvasAndTakesTouches) {
  CanvasConstructor menu("Menu");
  EXPECT_EQ(menu.baseObject->transform().parent(), ServiceContainer::canvas());
  int clicks = 0;
  CanvasConstructor::AddButton(&menu.baseObject->transform(), "Close", [&] { ++clicks; });
  // A touch and not a direct call of the handler, so the single click also shows that the canvas
  // passes input on to the button.
  TapCentre();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
