// The accelerated renderer (headless: an offscreen EGL surface) and the software one draw a scene
// alike, at the screen size and through a larger target texture, and the window says which drew.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "support/image_difference.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A GL driver keeps allocations past its unload at shutdown that the leak checker cannot
// attribute: what this thread allocates while paused goes unchecked.
void PauseLeakChecks(bool pause) {
#if defined(__SANITIZE_ADDRESS__)
  pause ? __lsan_disable() : __lsan_enable();
#else
  (void)pause;
#endif
}

class Renderers : public test::RenderTest {
 protected:
  void Configure(eng::EngineOptions& o) override {
    RenderTest::Configure(o);
    o.renderer = choice;
  }
  void TearDown() override {
    RenderTest::TearDown();
    if (choice == eng::RendererChoice::Gpu) PauseLeakChecks(false);
  }
  // A fresh run on `renderer`; false where it cannot open.
  bool Reopen(eng::RendererChoice renderer) {
    if (renderer == eng::RendererChoice::Gpu) PauseLeakChecks(true);  // to the test's end
    choice = renderer;
    NextRun();
    window = eng::Window::Open("renderers test");
    if (!window) return false;
    eng::Paths::SetAssetsPath(assets);
    eng::Sprites::SetReferenceHeight(kHeight);
    return true;
  }
  // Upright, turned and mirrored, tinted and see-through sprites, two of them from a two-colour
  // image whose halves show where its texture coordinates land. (Not an upright mirrored one:
  // SDL's software renderer draws the border of its halves two pixels off at 3x.)
  void BuildScene() {
    AddCamera("Main Camera", {0.1f, 0.2f, 0.4f, 1});
    AddSprite(Solid("red", 30, 20, "#ff0000"), {-5, 3, 0});
    const auto* halves = eng::Sprites::FromMemory(
        "halves", test::TwoColourPng(40, 20, {255, 255, 0, 255}, {0, 200, 0, 255}), {10});
    auto* turned = AddSprite(halves, {3, 3, 0});
    turned->transform().SetRotation(30);
    turned->flipX = true;
    AddSprite(halves, {-3, -3, 0})->color = {1, 0.5f, 1, 1};
    auto* glass = AddSprite(Solid("white", 50, 30, "#ffffff"), {2, -2, 0}, "glass");
    glass->color = {1, 1, 1, 0.5f};
    glass->transform().SetRotation(-15);
    glass->transform().SetLocalScale({1.3f, 0.7f, 1});
  }

  // The frame as drawn, read back from the screen, and drawn once more at 3x on a target texture.
  std::pair<eng::SurfacePtr, eng::SurfacePtr> Draw(const std::string& name) {
    BuildScene();
    std::string path = dataDir() + "/" + name + ".png";
    window->RequestCapture(path);
    Frames(1);
    eng::SurfacePtr png(IMG_Load(path.c_str()));
    eng::SurfacePtr frame(png ? SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0)
                              : nullptr);
    return {std::move(frame), window->CaptureSurface(3)};
  }

  eng::RendererChoice choice = eng::RendererChoice::Software;
};

TEST_F(Renderers, GpuAndSoftwareDrawTheFrameAndALargerCaptureAlike) {
  auto [software, software3] = Draw("software");
  EXPECT_FALSE(window->accelerated());
  if (!Reopen(eng::RendererChoice::Gpu))
    GTEST_SKIP() << "no accelerated renderer on this system (no EGL device)";
  auto [gpu, gpu3] = Draw("gpu");
  EXPECT_TRUE(window->accelerated());
  ASSERT_TRUE(software && software3 && gpu && gpu3);
  EXPECT_EQ(gpu->w, kWidth);
  EXPECT_EQ(gpu3->h, 3 * kHeight);
  for (auto [a, b] : {std::pair{gpu.get(), software.get()}, {gpu3.get(), software3.get()}}) {
    test::ImageDifference d = test::Difference(a, b);
    EXPECT_TRUE(test::DrawnAlike(d)) << a->w << "x" << a->h << ": " << d;
  }
}

}  // namespace
