// The game's effects side by side, on the real art: each loads its sprites, runs and draws.
// With FIELDSHOT_EFFECTS_SHOTS set to a folder, frames of the demo are written there as PNGs
// for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/effects.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_fixture.h"
#include "engine/render/scene_renderer.h"

namespace {

// Builds the effects demo on the real art and steps it for 150 frames, noting the most particles
// each system had alive and the most quads drawn in a frame. The checks come after the loop, on
// those peaks and on the log. Shoot is optional and moves the shared camera for its close-ups, so
// it must put the camera back before the next frame is stepped.
class EffectsDemo : public test::RenderTest {
 protected:
  void Configure(eng::EngineOptions& o) override {
    RenderTest::Configure(o);
    o.width = 1280;
    o.height = 720;
  }
  void SetUp() override {
    RenderTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // code below would run on a half-prepared fixture.
    if (HasFatalFailure()) return;
    const char* art = std::getenv("FIELDSHOT_ASSETS");
    ASSERT_TRUE(art && *art) << "the tests run with FIELDSHOT_ASSETS set";
    eng::Paths::SetAssetsPath(art);
    eng::Sprites::SetReferenceHeight(720);
    camera = AddCamera("Main Camera", {0.9f, 0.9f, 0.9f, 1});
    camera->orthographicSize = 3.4f;
  }

  // The whole demo, and close-ups of its first two rows.
  void Shoot(const std::string& folder, int frame) {
    std::string name = folder + "/effects_" + std::to_string(frame);
    EXPECT_TRUE(window->CaptureNow(name + ".png"));
    camera->orthographicSize = 1.2f;
    for (int row = 0; row < 2; ++row) {
      // Row 0 is centred at y 2.2 and row 1 at y 0.
      camera->transform().SetPosition({-3.6f, 2.2f - 2.2f * float(row), -10});
      EXPECT_TRUE(window->CaptureNow(name + "_row" + std::to_string(row) + ".png"));
    }
    // Must match the size given in SetUp, or the frames after a shot would show less of the demo
    // than those before it.
    camera->orthographicSize = 3.4f;
    camera->transform().SetPosition({0, 0, -10});
  }

  eng::Camera* camera = nullptr;
};

TEST_F(EffectsDemo, EveryEffectLoadsItsArtAndShowsSomething) {
  eng::Transform* demo = app::BuildEffectsDemo(nullptr);
  EXPECT_EQ(demo->childCount(), 15);
  std::vector<eng::ParticleSystem*> systems;
  demo->gameObject()->GetComponentsInChildren(systems);
  EXPECT_GE(systems.size(), 11u);
  std::vector<eng::Animator*> animators;
  demo->gameObject()->GetComponentsInChildren(animators);
  EXPECT_EQ(animators.size(), 6u);

  const char* shots = std::getenv("FIELDSHOT_EFFECTS_SHOTS");
  // Peaks rather than final counts, so an effect that has finished by frame 150 still passes. A
  // system's entry starts at 0 when first looked up.
  std::map<eng::ParticleSystem*, int> most;
  int most_quads = 0;
  for (int frame = 1; frame <= 150; ++frame) {
    Frames(1);
    most_quads = std::max(most_quads, eng::SceneRenderer::lastFrame().quads);
    for (auto* ps : systems) most[ps] = std::max(most[ps], ps->particleCount());
    // Frames 25, 50 and so on to 150: six shots of three pictures each.
    if (shots && *shots && frame % 25 == 0) Shoot(shots, frame);
  }
  for (auto* ps : systems)
    EXPECT_GT(most[ps], 0) << ps->transform().parent()->gameObject()->name() << "/"
                           << ps->gameObject()->name();
  EXPECT_GT(most_quads, 200);
  EXPECT_EQ(Logged(eng::log::Level::Error, ""), 0) << "every sprite was found";
  EXPECT_EQ(Logged(eng::log::Level::Warning, ""), 0);
}

}  // namespace
