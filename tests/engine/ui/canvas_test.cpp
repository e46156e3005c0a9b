// Canvases: drawn after the scene in sorting order, world-space ones through their camera
// (and touched through it too), groups' alpha, masks' clipping, and the UI tween shortcuts.
#include <gmock/gmock.h>

#include "engine/tween/ui_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "ui_fixture.h"

namespace {

using test::Rgb;
using CanvasTest = test::UiTest;

TEST_F(CanvasTest, OverlayCanvasesDrawOverTheSceneInSortingOrder) {
  AddCamera();
  AddSprite(Solid("green", 160, 120, "#00ff00"), {0, 0, 0});
  eng::Canvas* second = MakeCanvas("second", 1);
  Box("red", root(), {0, 0}, {40, 40}, {1, 0, 0, 1});
  Box("blue", &second->transform(), {10, 0}, {40, 40}, {0, 0, 1, 1});
  EXPECT_THAT(PixelAt(65, 60), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(85, 60), Rgb(0, 0, 255));
  EXPECT_THAT(PixelAt(20, 20), Rgb(0, 255, 0));
  second->sortingOrder = -1;
  EXPECT_THAT(PixelAt(85, 60), Rgb(255, 0, 0));
}

TEST_F(CanvasTest, ACameraOverTheInterfaceDrawsAfterTheCanvasesWithItsOwnWorldCanvas) {
  eng::Camera* main = AddCamera();
  main->cullingMask = 1u;  // layer 0 only
  eng::Camera* over = AddCamera("Over");
  over->clearFlags = eng::CameraClearFlags::Nothing;
  over->depth = 1;
  over->cullingMask = 1u << 9;
  over->drawOverInterface = true;
  AddSprite(Solid("green", 160, 120, "#00ff00"), {0, 0, 0});
  Box("red", root(), {0, 0}, {80, 80}, {1, 0, 0, 1});  // the overlay canvas, centred
  auto* cover = AddSprite(Solid("blue", 40, 40, "#0000ff"), {0, 0, 0});
  cover->gameObject()->set_layer(9);
  // Its world canvas: drawn with it, over its sprites and over the overlay canvas.
  auto* go = eng::GameObject::Create("over canvas");
  auto* rt = go->AddComponent<eng::RectTransform>();
  auto* canvas = go->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::RenderMode::WorldSpace;
  canvas->worldCamera = over;
  rt->set_sizeDelta({100, 100});
  rt->SetLocalScale({0.01f, 0.01f, 1});  // a world unit: 10 pixels
  Box("white", &go->transform(), {0, 0}, {100, 100}, {1, 1, 1, 1});
  EXPECT_THAT(PixelAt(80, 60), Rgb(255, 255, 255));  // the over canvas on top of all
  EXPECT_THAT(PixelAt(95, 60), Rgb(0, 0, 255));      // then the over camera's sprite
  EXPECT_THAT(PixelAt(110, 60), Rgb(255, 0, 0));     // then the overlay canvas
  EXPECT_THAT(PixelAt(150, 60), Rgb(0, 255, 0));     // the scene under it
  over->drawOverInterface = false;  // an ordinary camera: the overlay canvas covers its sprite
  EXPECT_THAT(PixelAt(95, 60), Rgb(255, 0, 0));
}

TEST_F(CanvasTest, AWorldSpaceCanvasIsDrawnAndTouchedThroughItsCamera) {
  eng::Camera* camera = AddCamera();  // 10 pixels a world unit, centred on the origin
  auto* go = eng::GameObject::Create("world canvas");
  auto* rt = go->AddComponent<eng::RectTransform>();
  auto* world = go->AddComponent<eng::Canvas>();
  world->renderMode = eng::RenderMode::WorldSpace;
  world->worldCamera = camera;
  go->AddComponent<eng::GraphicRaycaster>();
  rt->set_sizeDelta({400, 200});
  rt->SetLocalScale({0.01f, 0.01f, 1});  // 100 canvas units a world unit: 4 x 2 world units
  go->transform().SetPosition({3, 1, 0});
  auto* box = Box("button", &go->transform(), {0, 0}, {400, 200}, {1, 1, 0, 1});
  int clicks = 0;
  box->gameObject()->AddComponent<eng::Button>()->onClick.Add([&] { ++clicks; });
  // Centre (3, 1) is pixel (110, 70); the box spans 40 x 20 pixels.
  EXPECT_THAT(PixelAt(110, 70), Rgb(255, 255, 0));
  EXPECT_THAT(PixelAt(92, 62), Rgb(255, 255, 0));
  EXPECT_THAT(PixelAt(88, 70), Rgb(0, 0, 0));
  EXPECT_NEAR(world->pixelScale(), 0.1f, 0.01f);  // in quarter-octave steps
  Tap(125, 75);
  EXPECT_EQ(clicks, 1);
  Tap(80, 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, GroupsFadeTheirBranchAndMasksClipIt) {
  auto* panel = Box("panel", root(), {0, 0}, {40, 40}, {1, 1, 1, 1});
  auto* group = panel->gameObject()->AddComponent<eng::CanvasGroup>();
  group->alpha = 0.5f;
  EXPECT_THAT(PixelAt(80, 60), Rgb(128, 128, 128));
  auto* inner = Box("inner", &panel->transform(), {0, 0}, {120, 10}, {1, 0, 0, 1});
  (void)inner;
  panel->gameObject()->AddComponent<eng::Mask>()->showMaskGraphic = false;
  EXPECT_THAT(PixelAt(80, 60), Rgb(128, 0, 0));
  EXPECT_THAT(PixelAt(70, 70), Rgb(0, 0, 0));   // the hidden mask graphic
  EXPECT_THAT(PixelAt(110, 60), Rgb(0, 0, 0));  // outside the mask
}

TEST_F(CanvasTest, TweenShortcutsMoveUiValues) {
  auto* img = Box("bar", root(), {0, 0}, {40, 10});
  img->type = eng::ImageType::Filled;
  img->fillAmount = 0;
  auto* group = img->gameObject()->AddComponent<eng::CanvasGroup>();
  auto* outline = img->gameObject()->AddComponent<eng::Outline>();
  eng::Tweens::Fill(*img, 1, 0.2f);
  eng::Tweens::AnchorPos(*img->rectTransform(), {10, -20}, 0.2f);
  eng::Tweens::Fade(*group, 0.25f, 0.2f);
  eng::Tweens::Tint(*img, {1, 0, 0, 1}, 0.2f);
  eng::Tweens::Fade(*outline, 0, 0.2f);
  Frames(15);
  EXPECT_FLOAT_EQ(img->fillAmount, 1);
  EXPECT_EQ(img->rectTransform()->anchoredPosition(), (eng::Vec2{10, -20}));
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  EXPECT_EQ(img->color, (eng::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(outline->effectColor.a, 0);
}

}  // namespace
