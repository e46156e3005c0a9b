// A steady frame of 300 moving, tinted, lit sprites allocates nothing.
#include <gtest/gtest.h>

#include "engine/render/light2d.h"
#include "engine/render/scene_renderer.h"
#include "render_fixture.h"
#include "support/alloc_counter.h"

namespace {

// Turns 3 degrees an update, so 120 frames make the full 360 degrees that the warm-up relies on.
struct Spinner : eng::Component {
  void Update() override {
    transform().SetLocalRotation(transform().localRotation() + 3);
    transform().Translate({0.01f, 0, 0});
  }
};

using FrameAllocations = test::RenderTest;

TEST_F(FrameAllocations, ASteadyFrameOf300SpritesAllocatesNothing) {
  eng::SortingLayers::Set({"Background", "Default", "Foreground"});
  AddCamera();
  auto* light = eng::GameObject::Create("light")->AddComponent<eng::Light2D>();
  light->SetTargetSortingLayers({"Default", "Foreground"});
  light->intensity = 0.8f;
  auto material = eng::Material::Create("shared", {1, 1, 1, 0.9f});
  const char* fills[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00"};
  std::vector<const eng::Sprite*> sprites;
  for (int i = 0; i < 4; ++i) sprites.push_back(Solid(fills[i], 10 + i * 3, 12, fills[i]));
  // The differing remainders mix sprites, sorting orders, alphas, layers and materials, so
  // neighbours seldom share all their settings. Sprite 30, for example, gets both the Foreground
  // layer and the shared material, while sprite 31 gets neither.
  for (int i = 0; i < 300; ++i) {
    // Twenty columns by fifteen rows; the integer division i / 20 gives the row, so sprite 299
    // sits at (11, 5.2).
    auto* r = AddSprite(sprites[size_t(i % 4)], {float(i % 20) - 8, float(i / 20) * 0.8f - 6, 0});
    r->gameObject()->AddComponent<Spinner>();
    r->sortingOrder = i % 7;
    r->color = {1, 1, 1, 0.5f + float(i % 5) * 0.1f};
    if (i % 3 == 0) r->set_sortingLayerName("Foreground");
    if (i % 10 == 0) r->material = material;
  }
  Frames(120);  // warm up: a whole turn, every angle drawn once
  // Read only after the warm-up, so allocations made by the setup and the first turn are left out
  // of the difference.
  long before = test::HeapAllocations();
  Frames(100);
  EXPECT_EQ(test::HeapAllocations() - before, 0);
  // Guards against an empty pass: a frame that skipped the sprites would allocate nothing either.
  EXPECT_EQ(eng::SceneRenderer::lastFrame().renderers, 300);
}

}  // namespace
