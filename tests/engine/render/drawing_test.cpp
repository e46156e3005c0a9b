// Drawn frames read back: placement, tint by lights and materials, flips, tiling, cameras.
#include <gtest/gtest.h>

#include "engine/render/light2d.h"
#include "engine/render/material.h"
#include "engine/render/scene_renderer.h"
#include "render_fixture.h"

namespace {

using Drawing = test::RenderTest;
using test::Rgb;

TEST_F(Drawing, ASpriteCoversItsBoundsOnScreen) {
  AddCamera("Main Camera", {0.2f, 0.2f, 0.2f, 1});
  auto* r = AddSprite(Solid("red", 40, 20, "#ff0000"), {2, 1, 0});
  // 10 pixels a unit around the screen centre (80, 60): x 80..120, y 60..80.
  EXPECT_THAT(PixelAt(100, 70), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(81, 61), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(118, 78), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(77, 70), Rgb(51, 51, 51));
  EXPECT_THAT(PixelAt(100, 83), Rgb(51, 51, 51));
  eng::Bounds b = r->bounds();
  EXPECT_NEAR(b.min().x, 0, 1e-5f);
  EXPECT_NEAR(b.max().y, 2, 1e-5f);

  // A quarter turn: x 90..110, y 50..90.
  r->transform().SetRotation(90);
  EXPECT_THAT(PixelAt(100, 52), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(85, 70), Rgb(51, 51, 51));
  EXPECT_NEAR(r->bounds().size.x, 2, 1e-4f);
  EXPECT_NEAR(r->bounds().size.y, 4, 1e-4f);
}

TEST_F(Drawing, BoundsFollowPivotScaleAndTiling) {
  const auto* sprite = eng::Sprites::FromMemory("s", test::SolidSvg(20, 10, "#fff"), {10, {0, 0}});
  auto* r = AddSprite(sprite, {1, 1, 3});
  r->transform().SetLocalScale({2, 3, 1});
  eng::Bounds b = r->bounds();
  EXPECT_EQ(b.min(), eng::Vec3(1, 1, 3));
  EXPECT_EQ(b.max(), eng::Vec3(5, 4, 3));
  r->drawMode = eng::SpriteDrawMode::Tiled;
  r->tiledWidth = 5;
  EXPECT_EQ(r->bounds().max(), eng::Vec3(11, 4, 3));
  r->flipX = true;  // mirrored about the pivot
  EXPECT_EQ(r->bounds().min(), eng::Vec3(-9, 1, 3));
}

TEST_F(Drawing, LightsTintTheirLayers) {
  eng::SortingLayers::Set({"Background", "Default"});
  AddCamera();
  auto* sprite = AddSprite(Solid("white", 40, 40, "#ffffff"), {});
  auto light = [&](eng::Color c, float intensity, const char* layer) {
    auto* l = eng::GameObject::Create("light")->AddComponent<eng::Light2D>();
    l->color = c;
    l->intensity = intensity;
    l->SetTargetSortingLayers({layer});
    return l;
  };
  EXPECT_THAT(PixelAt(80, 60), Rgb(255, 255, 255));  // no light on the layer: untinted

  auto* other = light({0, 0, 1}, 1, "Background");
  EXPECT_THAT(PixelAt(80, 60), Rgb(255, 255, 255));

  auto* general = light({1, 0.5f, 0.25f}, 0.8f, "Default");
  EXPECT_THAT(PixelAt(80, 60), Rgb(204, 102, 51));

  // A second light on the layer adds to the first, held at full.
  auto* foreground = light({0.5f, 0.5f, 0.5f}, 0.5f, "Default");
  EXPECT_THAT(PixelAt(80, 60), Rgb(255, 166, 115));
  foreground->set_enabled(false);
  general->intensity = 0.5f;
  EXPECT_THAT(PixelAt(80, 60), Rgb(128, 64, 32));

  sprite->set_sortingLayerName("Background");
  EXPECT_THAT(PixelAt(80, 60), Rgb(0, 0, 255));
  other->gameObject()->SetActive(false);
  EXPECT_THAT(PixelAt(80, 60), Rgb(255, 255, 255));
}

TEST_F(Drawing, ASharedMaterialFadesEveryRendererUsingIt) {
  AddCamera();
  const auto* white = Solid("white", 20, 20, "#ffffff");
  auto material = eng::Material::Create("caption");
  auto* left = AddSprite(white, {-3, 0, 0});
  auto* right = AddSprite(white, {3, 0, 0});
  left->material = right->material = material;
  right->color = {0, 1, 0, 1};
  EXPECT_THAT(PixelAt(50, 60), Rgb(255, 255, 255));
  EXPECT_THAT(PixelAt(110, 60), Rgb(0, 255, 0));
  material->color.a = 0.5f;
  EXPECT_THAT(PixelAt(50, 60), Rgb(128, 128, 128));
  EXPECT_THAT(PixelAt(110, 60), Rgb(0, 128, 0));
  material->color.a = 0;
  EXPECT_THAT(PixelAt(110, 60), Rgb(0, 0, 0));
}

TEST_F(Drawing, FlipsMirrorTheSprite) {
  AddCamera();
  const auto* sprite = eng::Sprites::FromMemory(
      "halves", test::TwoColourPng(40, 40, {255, 0, 0, 255}, {0, 0, 255, 255}), {10});
  auto* r = AddSprite(sprite, {});
  EXPECT_THAT(PixelAt(65, 60), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(95, 60), Rgb(0, 0, 255));
  r->flipX = true;
  EXPECT_THAT(PixelAt(65, 60), Rgb(0, 0, 255));
  EXPECT_THAT(PixelAt(95, 60), Rgb(255, 0, 0));
  r->flipY = true;  // top and bottom are alike: only x changes
  EXPECT_THAT(PixelAt(65, 60), Rgb(0, 0, 255));
}

TEST_F(Drawing, TiledModeRepeatsAcrossTheWidth) {
  AddCamera();
  const auto* sprite = eng::Sprites::FromMemory(
      "halves", test::TwoColourPng(20, 20, {255, 0, 0, 255}, {0, 0, 255, 255}), {10, {0, 0.5f}});
  auto* r = AddSprite(sprite, {-4, 0, 0});  // left edge at x = 40 pixels
  r->drawMode = eng::SpriteDrawMode::Tiled;
  r->tiledWidth = 5;  // two and a half copies: x 40..90
  EXPECT_THAT(PixelAt(45, 60), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(55, 60), Rgb(0, 0, 255));
  EXPECT_THAT(PixelAt(65, 60), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(85, 60), Rgb(255, 0, 0));  // the cut copy shows its left half
  EXPECT_THAT(PixelAt(93, 60), Rgb(0, 0, 0));
  EXPECT_EQ(eng::SceneRenderer::lastFrame().quads, 3);
}

TEST_F(Drawing, CamerasDrawByDepthAndOnlyTheirLayers) {
  auto* late = AddCamera("late", {0, 0, 1, 1});
  late->depth = 5;
  late->cullingMask = eng::Layers::Mask("UI");
  auto* early = AddCamera("early", {0, 1, 0, 1});
  early->depth = -1;
  early->cullingMask = eng::Layers::Mask("Default");
  auto* ui = AddSprite(Solid("red", 20, 20, "#ff0000"), {2, 0, 0});
  ui->gameObject()->set_layer(eng::Layers::NameToLayer("UI"));
  AddSprite(Solid("white", 20, 20, "#ffffff"), {-2, 0, 0});
  // The later camera clears over the earlier one and draws only the UI layer.
  EXPECT_THAT(PixelAt(100, 60), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(60, 60), Rgb(0, 0, 255));
  late->clearFlags = eng::CameraClearFlags::Nothing;
  EXPECT_THAT(PixelAt(60, 60), Rgb(255, 255, 255));
  EXPECT_THAT(PixelAt(10, 10), Rgb(0, 255, 0));
}

TEST_F(Drawing, HiddenDisabledAndDestroyedRenderersAreNotDrawn) {
  AddCamera();
  const auto* red = Solid("red", 20, 20, "#ff0000");
  auto* hidden = AddSprite(red, {-4, 0, 0});
  auto* disabled = AddSprite(red, {0, 0, 0});
  auto* destroyed = AddSprite(red, {4, 0, 0});
  hidden->gameObject()->SetActive(false);
  disabled->set_enabled(false);
  eng::Destroy(destroyed->gameObject());  // still alive until the end of the frame
  for (int x : {40, 80, 120}) EXPECT_THAT(PixelAt(x, 60), Rgb(0, 0, 0)) << x;
}

}  // namespace

// Quads partly off the screen are cut with their texture coordinates: the part left shows
// the same pixels, one to one and scaled.
TEST_F(Drawing, AQuadPartlyOffTheScreenShowsTheRightPart) {
  AddCamera();
  const eng::Sprite* s = eng::Sprites::FromMemory(
      "halves", test::TwoColourPng(40, 20, {255, 0, 0, 255}, {0, 0, 255, 255}), {10});
  auto* r = AddSprite(s, {-8, 0, 0});  // x -20..20: the red half off the left edge
  EXPECT_THAT(PixelAt(1, 60), Rgb(0, 0, 255));
  EXPECT_THAT(PixelAt(18, 60), Rgb(0, 0, 255));
  r->transform().SetPosition({-6, 0, 0});  // x 0..40
  EXPECT_THAT(PixelAt(1, 60), Rgb(255, 0, 0));
  r->transform().SetPosition({0.5f, 0, 0});  // half again the size: x 55..115
  r->transform().SetLocalScale({1.5f, 1.5f, 1});
  EXPECT_THAT(PixelAt(60, 60), Rgb(255, 0, 0));
  r->transform().SetPosition({6, 0, 0});  // x 110..170: the blue half off the right edge
  EXPECT_THAT(PixelAt(125, 60), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(150, 60), Rgb(0, 0, 255));
  EXPECT_THAT(PixelAt(159, 60), Rgb(0, 0, 255));
}
