// A steady frame of eight full particle systems and a few frame animators, drawn, allocates
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_fixture.h"
#include "engine/render/scene_renderer.h"
#include "support/alloc_counter.h"

namespace {

// Carries its object to and fro, so world-space systems leave trails.
struct Swing : eng::Component {
  // Time along the path, in seconds. The test sets a different start for each system so that they
  // do not move in step.
  float t = 0;
  void Update() override {
    t += eng::Time::deltaTime();
    // The path spans 4 units to either side and 1 up and down, so the emitter is in motion
    // throughout the measured frames.
    transform().SetLocalPosition({std::sin(t * 3) * 4, std::cos(t * 2), 0});
  }
};

// Counts events without storing them. A list of names would grow and add allocations of its own to
// the measurement.
struct Counter : eng::Component, eng::AnimationEventReceiver {
  int events = 0;
  void OnAnimationEvent(const eng::AnimationEvent&) override { ++events; }
};

using FrameAllocations = test::RenderTest;

TEST_F(FrameAllocations, EightFullSystemsAndFourAnimatorsAllocateNothing) {
  AddCamera();
  const eng::Sprite* frames[] = {Solid("a", 6, 6, "#ff8000"), Solid("b", 5, 7, "#ffff00"),
                                 Solid("c", 4, 4, "#ffffff")};
  std::vector<eng::ParticleSystem*> systems;
  // The remainders of i mix the options: odd systems simulate in world space, i % 3 picks the
  // shape, 1 and 5 are stretched, 2 and 6 use a texture sheet. System 5, for one, is in world
  // space, has shape 2 and is stretched.
  for (int i = 0; i < 8; ++i) {
    auto* go = eng::GameObject::Create("ps");
    go->AddComponent<Swing>()->t = float(i);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->main.maxParticles = 500;
    ps->main.duration = 1;
    ps->main.startLifetime = {1, 2};
    ps->main.startSpeed = {0.5f, 3};
    ps->main.startSize = {0.5f, 1.5f};
    ps->main.rotationSpeed = {-90, 90};
    ps->main.gravityModifier = 0.2f;
    ps->main.simulationSpace =
        i % 2 ? eng::ParticleSimulationSpace::World : eng::ParticleSimulationSpace::Local;
    // 600 births a second that live at least 1 s ask for more than the 500 places, so the pool
    // stays full and each death is soon followed by a birth.
    ps->emission.rateOverTime = 600;
    ps->emission.bursts = {{0.5f, 50}};
    ps->shape.type = eng::ParticleShapeType(i % 3);
    ps->shape.boxSize = {6, 1};
    ps->shape.spread = 90;
    ps->colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.2f, {1, 0.8f, 0.5f, 1}}, {1, {1, 0, 0, 0}}};
    ps->sizeOverLifetime = {{0, 0.5f}, {1, 1.5f}};
    ps->renderer()->sprite = frames[2];
    if (i % 4 == 1) ps->renderer()->renderMode = eng::ParticleRenderMode::Stretched;
    if (i % 4 == 2) ps->textureSheet.frames = {frames[0], frames[1]};
    ps->textureSheet.fps = 12;
    ps->renderer()->sortingOrder = i;
    systems.push_back(ps);
  }
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->AddTrigger("Hit");
  auto spin = std::make_shared<eng::AnimationClip>();
  spin->name = "spin";
  spin->frames = {frames[0], frames[1], frames[2]};
  spin->events = {{0.1f, "Tick"}};
  // A copy of the spin clip, so it has the same frames and the Tick event. Only its name and the
  // looping differ.
  auto hit = std::make_shared<eng::AnimationClip>(*spin);
  hit->name = "hit";
  hit->loop = false;
  controller->AddState("Spin", spin);
  controller->AddState("Hit", hit);
  controller->AddTransition({.from = "", .to = "Hit", .conditions = {{"Hit"}}});
  controller->AddTransition({.from = "Hit", .to = "Spin", .exitTime = 1});
  std::vector<eng::Animator*> animators;
  for (int i = 0; i < 4; ++i) {
    auto* r = AddSprite(frames[0], {float(i) - 2, -4, 0}, "animated");
    auto* a = r->gameObject()->AddComponent<eng::Animator>();
    r->gameObject()->AddComponent<Counter>();
    // All four animators share one controller, while each gets its own trigger calls below.
    a->set_controller(controller);
    animators.push_back(a);
  }

  Frames(60);  // warm up: pools full, buffers at their size, pages uploaded
  long before = test::HeapAllocations();
  for (int frame = 0; frame < 60; ++frame) {
    // Six times in the 60 frames, at 0, 10 and so on up to 50, so that changes of state fall
    // inside the measured stretch.
    if (frame % 10 == 0)
      for (auto* a : animators) a->SetTrigger("Hit");
    Frames(1);
  }
  // Read before the checks below, so nothing they allocate is counted.
  EXPECT_EQ(test::HeapAllocations() - before, 0);
  // These last checks show that the measured frames had real work in them: full pools, events
  // delivered and well over a thousand quads drawn. Without them an idle scene would pass too.
  for (auto* ps : systems) EXPECT_EQ(ps->particleCount(), 500);
  EXPECT_GT(animators[0]->gameObject()->GetComponent<Counter>()->events, 0);
  EXPECT_GT(eng::SceneRenderer::lastFrame().quads, 1000);
}

}  // namespace
