// Rasterising SVG art in the background: how many workers, and jobs delivered whole whoever
// draws them.
#include <sched.h>

#include <memory>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "sprite_rasteriser.h"

namespace {

using RasteriserTest = test::RenderTest;

std::shared_ptr<const std::string> Art(int w, int h) {
  return std::make_shared<const std::string>(test::SolidSvg(w, h, "#3080c0"));
}

// Pinned to `count` of the cores it may run on, for the life of the object.
class Pinned {
 public:
  explicit Pinned(int count) {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < count; ++cpu)
      if (CPU_ISSET(cpu, &before_)) CPU_SET(cpu, &some), ++n;
    sched_setaffinity(0, sizeof some, &some);
  }
  ~Pinned() { sched_setaffinity(0, sizeof before_, &before_); }

 private:
  cpu_set_t before_;
};

TEST_F(RasteriserTest, OneWorkerFewerThanTheCoresTheProcessMayRunOn) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  const int cores = CPU_COUNT(&allowed);
  struct Case {
    int cores, workers;
  };
  for (Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}}) {
    if (c.cores > cores) continue;
    SCOPED_TRACE(c.cores);
    NextRun();  // a fresh engine starts its workers afresh
    Pinned pinned(c.cores);
    auto job = eng::SpriteRasteriser::Queue(Art(8, 8), 8, 8);
    EXPECT_EQ(eng::SpriteRasteriser::workerCount(), c.workers);
    EXPECT_TRUE(eng::SpriteRasteriser::Take(*job));
  }
}

TEST_F(RasteriserTest, EveryJobGivesItsOwnPixelsWhoeverDrawsIt) {
  // A large job first, for a worker to be busy with while the main thread waits for it and
  // draws the small ones queued behind it.
  auto large = eng::SpriteRasteriser::Queue(Art(1600, 1600), 1600, 1600);
  std::vector<std::shared_ptr<eng::SvgRasterJob>> small;
  for (int i = 1; i <= 24; ++i)
    small.push_back(eng::SpriteRasteriser::Queue(Art(i, 2 * i), i, 2 * i));
  eng::SurfacePtr pixels = eng::SpriteRasteriser::Take(*large);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->w, 1600);
  for (int i = 1; i <= 24; ++i) {
    SCOPED_TRACE(i);
    eng::SurfacePtr p = eng::SpriteRasteriser::Take(*small[i - 1]);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->w, i);
    EXPECT_EQ(p->h, 2 * i);
    EXPECT_THAT(Pixel(p.get(), i / 2, i), test::Rgb(0x30, 0x80, 0xc0));
  }
}

}  // namespace
