// --renderer: the accelerated renderer headless (an offscreen EGL surface) draws the game as the
// software renderer does, the dump says which one drew, and without EGL the choice is explained.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "support/image_difference.h"
#include "support/run_program.h"

namespace {

using test::Result;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Runs the program once on each renderer with the same scene, seed, clock and frame count, then
// compares the screenshots and checks in the dumps which renderer drew. Run names the data folder,
// the .png and the .json after its first argument, and Dumped and Shot find them by that name, so
// a run must have succeeded before either is used. The message below separates a system that has
// no accelerated renderer from a real failure.
constexpr const char* kNoAccelerated = "cannot draw with the accelerated renderer";

class Renderer : public test::ProgramTest {
 protected:
  // Each run on stored state of its own, so that both start alike.
  Result Run(const std::string& run, const std::string& args) const {
    return test::RunProgram(FIELDSHOT_PROGRAM,
                            "--headless --offline --scene game --fixed-dt 0.02 --seed 7 --size 640x360 "
                            "--clock 2026-06-01T12:00 --data-dir " +
                                Path(run) + " --screenshot " + Path(run + ".png") +
                                " --dump-state " + Path(run + ".json") + " " + args);
  }
  // A missing field comes back as an empty string, so the caller's comparison fails with a
  // readable message instead of a JSON exception.
  std::string Dumped(const std::string& run, const char* field) const {
    auto dump = test::ReadJson(Path(run + ".json"));
    return dump.contains(field) ? dump[field].get<std::string>() : "";
  }
  // Both images are converted to one pixel format, whatever the PNG loaded as. The conversion
  // makes a new surface, so the loaded one can be freed on return; a failed load gives null.
  Surface Shot(const std::string& run) const {
    Surface png(IMG_Load(Path(run + ".png").c_str()), SDL_FreeSurface);
    return {png ? SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
            SDL_FreeSurface};
  }
};

TEST_F(Renderer, GpuAndSoftwareDrawTheMenuAndARoundAlike) {
  struct Case {
    std::string name, args, layout;
  } cases[] = {{"menu", "--frames 20", "Menu"}, {"round", "--bot --frames 200", "Playground"}};
  for (const Case& c : cases) {
    Result gpu = Run(c.name + "-gpu", "--renderer gpu " + c.args);
    // Skips the whole test, software run included, but only on this message; any other non-zero
    // status fails at the next check.
    if (gpu.status != 0 && gpu.output.find(kNoAccelerated) != std::string::npos)
      GTEST_SKIP() << "no accelerated renderer on this system (no EGL device):\n" << gpu.output;
    ASSERT_EQ(gpu.status, 0) << c.name << "\n" << gpu.output;
    Result software = Run(c.name + "-software", "--renderer software " + c.args);
    ASSERT_EQ(software.status, 0) << c.name << "\n" << software.output;
    EXPECT_EQ(Dumped(c.name + "-gpu", "layout"), c.layout);
    EXPECT_EQ(Dumped(c.name + "-gpu", "renderer"), "gpu");
    EXPECT_EQ(Dumped(c.name + "-software", "renderer"), "software");

    Surface a = Shot(c.name + "-gpu"), b = Shot(c.name + "-software");
    // A fatal check, because the sizes are read through these pointers next.
    ASSERT_TRUE(a && b) << c.name;
    EXPECT_EQ(a->w, 640);
    EXPECT_EQ(a->h, 360);
    test::ImageDifference d = test::Difference(a.get(), b.get());
    EXPECT_TRUE(test::DrawnAlike(d)) << c.name << ": " << d;
  }
}

// SDL's own setting for the EGL library stands in for a system without one.
TEST_F(Renderer, WithoutEglGpuEndsWithAClearMessageAndAutoFallsBackToSoftware) {
  setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1", 1);
  Result gpu = Run("gpu", "--renderer gpu --frames 2");
  Result automatic = Run("auto", "--frames 2");
  // Cleared before the first check: a failed ASSERT returns at once and would leave the setting to
  // later tests in this process, whose child programs inherit it.
  unsetenv("SDL_VIDEO_EGL_DRIVER");

  EXPECT_EQ(gpu.status, 1) << gpu.output;
  EXPECT_NE(gpu.output.find(std::string(kNoAccelerated) + " (--renderer gpu): opengl: "),
            std::string::npos)
      << gpu.output;
  ASSERT_EQ(automatic.status, 0) << automatic.output;
  EXPECT_NE(automatic.output.find("; drawing with the software renderer"), std::string::npos)
      << automatic.output;
  EXPECT_EQ(Dumped("auto", "renderer"), "software");
}

}  // namespace
