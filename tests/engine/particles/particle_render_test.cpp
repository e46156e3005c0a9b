// Drawn particles, read back from a hidden software window: 10 pixels a world unit, the
// world's origin at pixel (80, 60).
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_fixture.h"

namespace {

using eng::ParticleSystem;

class ParticleDrawing : public test::RenderTest {
 protected:
  // The override replaces the fixture's own SetUp, so that one has to be called by hand, and it
  // comes before the camera is added.
  void SetUp() override {
    RenderTest::SetUp();
    AddCamera();
  }
  // A system holding one still particle at the origin, lifetime 1 s, drawn as `sprite`.
  ParticleSystem* OneParticle(const eng::Sprite* sprite) {
    // With playOnAwake off, the single particle comes from Emit alone. Its lifetime of 1 s makes
    // its age in seconds equal to its share of life, which the curve tests rely on.
    auto* ps = eng::GameObject::Create("ps")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 1;
    ps->main.startSpeed = 0;
    ps->renderer()->sprite = sprite;
    ps->Emit(1);
    return ps;
  }
};

TEST_F(ParticleDrawing, ParticlesSortWithSprites) {
  AddSprite(Solid("red", 20, 20, "#ff0000"), {0, 0, 0});
  ParticleSystem* ps = OneParticle(Solid("blue", 20, 20, "#0000ff"));
  ps->renderer()->sortingOrder = 5;
  // Both squares are 20 pixels wide and cover the centre, so the colour read there tells which was
  // drawn last. Order 5 puts the particle on top, -5 puts it behind the sprite.
  EXPECT_THAT(PixelAt(80, 60), test::Rgb(0, 0, 255));
  ps->renderer()->sortingOrder = -5;
  EXPECT_THAT(PixelAt(80, 60), test::Rgb(255, 0, 0));
}

TEST_F(ParticleDrawing, ColourAndSizeFollowTheirCurvesOverTheLife) {
  ParticleSystem* ps = OneParticle(Solid("white", 20, 20, "#ffffff"));
  ps->colorOverLifetime = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
  ps->sizeOverLifetime = {{0, 1}, {1, 2}};
  struct Case {
    float age;
    SDL_Color centre;
    // Half of 20 pixels times the size curve: 10 at birth, 10 * 1.5 = 15 at half life, 10 * 1.9 =
    // 19 at 0.9. The colours follow in the same way: at 0.9 red is 255 * 0.1, about 26, and blue
    // 255 * 0.9, about 230.
    int half_width;  // pixels
  };
  float age = 0;
  for (Case c : {Case{0, {255, 0, 0, 255}, 10}, Case{0.5f, {128, 0, 128, 255}, 15},
                 Case{0.9f, {26, 0, 230, 255}, 19}}) {
    // Simulate moves on by a span, not to a moment, so the steps are the differences 0, 0.5 and
    // 0.4.
    ps->Simulate(c.age - age);
    age = c.age;
    EXPECT_THAT(PixelAt(80, 60), test::Rgb(c.centre.r, c.centre.g, c.centre.b)) << c.age;
    EXPECT_THAT(PixelAt(80 + c.half_width - 2, 60), test::Rgb(c.centre.r, c.centre.g, c.centre.b))
        << c.age;
    // The probes lie 2 pixels inside and 2 outside the edge, so rounding at the edge itself cannot
    // decide the result.
    EXPECT_THAT(PixelAt(80 + c.half_width + 2, 60), test::Rgb(0, 0, 0)) << c.age;
  }
}

TEST_F(ParticleDrawing, LocalParticlesAreDrawnWhereTheEmitterIs) {
  for (auto space : {eng::ParticleSimulationSpace::Local, eng::ParticleSimulationSpace::World}) {
    auto* ps = eng::GameObject::Create("ps")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0;
    ps->main.simulationSpace = space;
    ps->renderer()->sprite = Solid("green", 10, 10, "#00ff00");
    ps->Emit(1);
    // Moved after the birth: 3 units are 30 pixels, from 80 to 110. A local particle goes along,
    // while a world one stays at 80.
    ps->transform().SetPosition({3, 0, 0});
    bool local = space == eng::ParticleSimulationSpace::Local;
    EXPECT_THAT(PixelAt(110, 60), test::Rgb(0, local ? 255 : 0, 0));
    EXPECT_THAT(PixelAt(80, 60), test::Rgb(0, local ? 0 : 255, 0));
    // Removed so that its green square cannot show up in the readings of the next pass.
    eng::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(ParticleDrawing, StretchedParticlesLieAlongTheirMotion) {
  auto* ps = eng::GameObject::Create("ps")->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  // The speed has to be above zero here, as the direction of motion is what the sprite is laid
  // along.
  ps->main.startSpeed = 5;
  ps->shape.angle = 0;  // to the right
  ps->renderer()->sprite = Solid("white", 4, 10, "#ffffff");
  ps->renderer()->renderMode = eng::ParticleRenderMode::Stretched;
  ps->renderer()->lengthScale = 2;
  ps->Emit(1);
  // 10 pixels tall, doubled, laid along x: 20 by 4 pixels.
  EXPECT_THAT(PixelAt(80 + 8, 60), test::Rgb(255, 255, 255));
  EXPECT_THAT(PixelAt(80 - 8, 60), test::Rgb(255, 255, 255));
  // A sprite doubled but left upright would reach 10 pixels up and down and cover this point.
  // Lying down it reaches just 2.
  EXPECT_THAT(PixelAt(80, 60 + 5), test::Rgb(0, 0, 0));
  EXPECT_THAT(PixelAt(80 + 12, 60), test::Rgb(0, 0, 0));
}

TEST_F(ParticleDrawing, TextureSheetFramesRunAtARateOrOverTheLife) {
  struct Case {
    // A rate above zero steps and wraps: 10 a second for 0.35 s is step 3, back at red. Zero
    // spreads the three frames over the 1 s life: 0.5 * 3 = 1.5 gives green and 0.7 * 3 = 2.1
    // gives blue.
    float fps, age;
    SDL_Color expected;
  };
  const Case cases[] = {
      {10, 0, {255, 0, 0, 255}},   {10, 0.1f, {0, 255, 0, 255}}, {10, 0.35f, {255, 0, 0, 255}},
      {0, 0.2f, {255, 0, 0, 255}}, {0, 0.5f, {0, 255, 0, 255}},  {0, 0.7f, {0, 0, 255, 255}},
  };
  const eng::Sprite* frames[] = {Solid("r", 10, 10, "#ff0000"), Solid("g", 10, 10, "#00ff00"),
                                 Solid("b", 10, 10, "#0000ff")};
  for (const Case& c : cases) {
    // No sprite on the renderer, so the picture can come only from the sheet's frames.
    ParticleSystem* ps = OneParticle(nullptr);
    ps->textureSheet.frames = {frames[0], frames[1], frames[2]};
    ps->textureSheet.fps = c.fps;
    ps->Simulate(c.age);
    EXPECT_THAT(PixelAt(80, 60), test::Rgb(c.expected.r, c.expected.g, c.expected.b))
        << c.fps << " fps at " << c.age;
    eng::DestroyImmediate(ps->gameObject());
  }
}

}  // namespace
