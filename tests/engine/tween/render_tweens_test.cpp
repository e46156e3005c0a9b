/*
 * Runs tweens on sprites, lights and shared materials and reads the components back after a set
 * number of frames. Each frame lasts 1/8 s, so a 0.5 s tween is over after four.
 */
#include "engine/tween/render_tweens.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/light2d.h"
#include "engine/render/sprite_renderer.h"
#include "tween_fixture.h"

namespace {

using eng::Color;
namespace Tweens = eng::Tweens;

using RenderTweens = test::TweenTest;

TEST_F(RenderTweens, FadeMovesOnlyTheAlphaAndTintTheWholeColour) {
  auto* go = eng::GameObject::Create("cover");
  auto* sprite = go->AddComponent<eng::SpriteRenderer>();
  sprite->color = {0.2f, 0.4f, 0.6f, 1};
  Tweens::Fade(*sprite, 0, 0.5f).SetEase(eng::Ease::Linear);
  Frames(2);
  // The fade must leave this red alone: writing back a whole colour remembered from the start
  // would restore 0.2.
  sprite->color.r = 0.9f;  // someone recolours it while it fades
  Frames(2);
  EXPECT_EQ(sprite->color, (Color{0.9f, 0.4f, 0.6f, 0}));

  Tweens::Tint(*sprite, Color::White(), 0.5f);
  Frames(4);
  EXPECT_EQ(sprite->color, Color::White());
}

TEST_F(RenderTweens, LightsTakeColourAndIntensity) {
  auto* light = eng::GameObject::Create("sun")->AddComponent<eng::Light2D>();
  Tweens::Intensity(*light, 0.5f, 0.5f);
  Tweens::Tint(*light, {1, 0.5f, 0, 1}, 0.5f);
  Frames(4);
  EXPECT_EQ(light->intensity, 0.5f);
  EXPECT_EQ(light->color, (Color{1, 0.5f, 0, 1}));
}

TEST_F(RenderTweens, MaterialsChangeForEveryoneAndAbsentOnesAreLeftAlone) {
  auto material = eng::Material::Create("caption", {1, 0, 0, 1});
  auto* a = eng::GameObject::Create("a")->AddComponent<eng::SpriteRenderer>();
  auto* bare = eng::GameObject::Create("b")->AddComponent<eng::SpriteRenderer>();
  a->material = material;
  Tweens::FadeMaterial(*a, 0.5f, 0.25f);
  // This sprite has no material, so the tween has nothing to change and must not create one.
  Tweens::TintMaterial(*bare, Color::Black(), 0.25f);
  Frames(2);
  // Read through the test's own handle: the fade changes the shared material, not a copy made for
  // the sprite.
  EXPECT_EQ(material->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(bare->material, nullptr);
}

TEST_F(RenderTweens, ADestroyedComponentTakesItsTweensWithIt) {
  auto* go = eng::GameObject::Create("cloud");
  auto* sprite = go->AddComponent<eng::SpriteRenderer>();
  int calls = 0;
  Tweens::Fade(*sprite, 0, 1).OnComplete([&] { ++calls; });
  Frames(1);
  eng::DestroyImmediate(sprite);  // the object stays; the component goes
  // Ten frames are 1.25 s, past the 1 s the fade needs, so a surviving tween would have completed
  // by now.
  Frames(10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
