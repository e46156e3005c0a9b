// The image size limit: every way into the decoder and the atlas stops at it before a pixel
// is allocated, and art that keeps to it is read ahead at the size it gives itself.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/atlas.h"
#include "engine/render/image_decoder.h"
#include "render_fixture.h"

namespace {

// SDL's allocator, watched: the largest request is recorded and any larger than an image at
// the limit is refused, so that a way past the limit shows as a request, not as gigabytes.
class WatchedAllocator {
 public:
  static constexpr size_t kLimitImage = size_t(eng::kMaxImageSide) * eng::kMaxImageSide * 4;

  WatchedAllocator() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    largest_ = 0;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
  }
  ~WatchedAllocator() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  WatchedAllocator(const WatchedAllocator&) = delete;
  WatchedAllocator& operator=(const WatchedAllocator&) = delete;

  static size_t largest() { return largest_; }

 private:
  static bool Allowed(size_t bytes) {
    size_t seen = largest_;
    while (bytes > seen && !largest_.compare_exchange_weak(seen, bytes)) {
    }
    return bytes <= kLimitImage;
  }
  static void* Malloc(size_t n) { return Allowed(n) ? malloc_(n) : nullptr; }
  static void* Calloc(size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) return nullptr;
    return Allowed(count * size) ? calloc_(count, size) : nullptr;
  }
  static void* Realloc(void* p, size_t n) { return Allowed(n) ? realloc_(p, n) : nullptr; }

  static inline SDL_malloc_func malloc_;
  static inline SDL_calloc_func calloc_;
  static inline SDL_realloc_func realloc_;
  static inline SDL_free_func free_;
  static inline std::atomic<size_t> largest_{0};
};

struct RefusedCase {
  const char* what;
  std::string bytes;
  bool svg;
};

TEST(ImageLimits, ArtPastTheLimitIsRefusedBeforeItsPixelsAreAllocated) {
  const std::string inches = "<svg width='1000in' height='200in'/>";  // 96000 × 19200 pixels
  const RefusedCase cases[] = {
      {"a size in inches", inches, true},
      {"a size in points", "<svg width='7000pt' height='10pt'/>", true},
      {"a viewBox of three numbers",
       "<svg viewBox='0 0 9000'><rect width='9000' height='10'/></svg>", true},
      {"no size but its shapes' bounds", "<svg><rect width='90000' height='10'/></svg>", true},
      {"vector art where a PNG should be", inches, false},
      {"a PNG a pixel over the limit", test::TwoColourPng(8193, 1, {}, {}), false},
  };
  for (const RefusedCase& c : cases) {
    WatchedAllocator watched;
    for (float scale : {1.f, 2.f}) {
      eng::DecodedImage image = eng::DecodeImage(c.bytes, c.svg, scale);
      EXPECT_FALSE(image.pixels) << c.what << " at scale " << scale << ": "
                                 << (image.pixels ? image.pixels->w : 0) << " pixels wide";
      EXPECT_FALSE(image.error.empty()) << c.what;
    }
    EXPECT_LE(watched.largest(), WatchedAllocator::kLimitImage) << c.what;
  }
}

struct SizeCase {
  const char* svg;
  float w, h;  // pixels
};

// Absolute units at the loader's 96 pixels an inch; relative ones leave the viewBox's size.
TEST(ImageLimits, SizesInAbsoluteUnitsAreReadAheadAndDrawnAtThem) {
  const SizeCase cases[] = {
      {"<svg width='1in' height='0.5in'>", 96, 48},
      {"<svg width='2.54cm' height='25.4mm'>", 96, 96},
      {"<svg width='72pt' height='3pc'>", 96, 48},
      {"<svg width='40px' height='10'>", 40, 10},
      {"<svg width='101.6Q' height='10'>", 96, 10},
      {"<svg width='50%' height='2em' viewBox='0 0 30 20'>", 30, 20},
  };
  for (const SizeCase& c : cases) {
    const std::string svg = std::string(c.svg) + "<rect width='100%' height='100%'/></svg>";
    eng::Vec2 size;
    std::string why;
    ASSERT_TRUE(eng::SvgAuthoredSize(svg, &size, &why)) << c.svg << ": " << why;
    EXPECT_NEAR(size.x, c.w, 0.01f) << c.svg;
    EXPECT_NEAR(size.y, c.h, 0.01f) << c.svg;
    eng::DecodedImage image = eng::DecodeImage(svg, true, 1);
    ASSERT_TRUE(image.pixels) << c.svg << ": " << image.error;
    EXPECT_EQ(image.pixels->w, int(std::ceil(c.w - 0.01f))) << c.svg;
    EXPECT_EQ(image.pixels->h, int(std::ceil(c.h - 0.01f))) << c.svg;
  }
}

TEST(ImageLimits, ASizeThatCannotBeReadAheadIsAnErrorThatSaysWhy) {
  for (const char* svg : {
           "<svg viewBox='0 0 740'/>",
           "<svg viewBox='0 0 -5 5'/>",
           "<svg/>",
           "<svg width='2em' height='1em'/>",
           "<svg width='10furlongs' height='10'/>",
           "<svg width='0' height='10' viewBox='0 0 10 10'/>",
       }) {
    eng::Vec2 size;
    std::string why;
    EXPECT_FALSE(eng::SvgAuthoredSize(svg, &size, &why)) << svg;
    EXPECT_FALSE(why.empty()) << svg;
    eng::DecodedImage image = eng::DecodeImage(svg, true, 1);
    EXPECT_FALSE(image.pixels) << svg;
    EXPECT_EQ(image.error, why) << svg;
  }
}

TEST(ImageLimits, RasterisingMakesExactlyTheSizeAskedForOrNothing) {
  // The loader reads em against the font size and so makes this 80 × 20 on its own; the
  // engine takes the viewBox's 20 × 10.
  const std::string em =
      "<svg font-size='20' width='4em' height='1em' viewBox='0 0 20 10'>"
      "<rect width='20' height='10' fill='#f00'/></svg>";
  eng::SurfacePtr pixels = eng::RasteriseSvg(em, 20, 10);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->w, 20);
  EXPECT_EQ(pixels->h, 10);

  const std::string inches = "<svg width='1000in' height='200in'/>";
  WatchedAllocator watched;
  for (auto [w, h] : {std::pair{0, 0}, {-1, 10}, {10, 0}, {8193, 10}, {10, INT_MAX}})
    EXPECT_FALSE(eng::RasteriseSvg(inches, w, h)) << w << " x " << h;
  EXPECT_FALSE(eng::RasteriseSvg("<svg viewBox='0 0 740'/>", 10, 10));
  EXPECT_LE(watched.largest(), WatchedAllocator::kLimitImage);
}

// Sizes near the top of int: shelves and pages are reckoned without overflow.
TEST(ImageLimits, ThePackerNeverPlacesPastItsEdgeWhateverTheSizes) {
  eng::ShelfPacker packer(INT_MAX, INT_MAX);
  int x, y;
  ASSERT_TRUE(packer.Insert(10, INT_MAX - 5, &x, &y));
  EXPECT_FALSE(packer.Insert(10, INT_MAX - 4, &x, &y));  // no room for a second shelf
  ASSERT_TRUE(packer.Insert(INT_MAX - 10, 1, &x, &y));   // the rest of the first one
  EXPECT_EQ(x, 10);
  EXPECT_FALSE(packer.Insert(1, INT_MAX - 4, &x, &y));
}

using AtlasLimitsTest = test::RenderTest;

TEST_F(AtlasLimitsTest, AnImagePastTheLimitIsNotPlaced) {
  // A surface that claims more pixels than it has: the atlas reads only its size.
  Uint32 pixel = 0;
  for (int w : {8193, INT_MAX - 1, INT_MAX}) {
    eng::SurfacePtr huge(
        SDL_CreateRGBSurfaceWithFormatFrom(&pixel, 1, 1, 32, 4, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(huge);
    huge->w = w;
    const eng::Atlas::Placement placed = eng::Atlas::Add(std::move(huge));
    EXPECT_EQ(placed.page, nullptr) << w;
    EXPECT_EQ(Logged(eng::log::Level::Error, std::to_string(w) + "x1"), 1) << w;
  }
  EXPECT_EQ(eng::Atlas::pageCount(), 0);
  eng::Atlas::SetPageSize(INT_MAX);
  EXPECT_LE(eng::Atlas::pageSize(), eng::kMaxImageSide);
  const eng::Atlas::Placement small = eng::Atlas::Add(
      eng::SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32)));
  ASSERT_NE(small.page, nullptr);
  EXPECT_EQ(small.rect.x, 1);
}

}  // namespace
