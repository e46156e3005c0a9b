// Loading sprites, their atlas pages and batches, and placeholders for images that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/render/atlas.h"
#include "engine/render/image_decoder.h"
#include "engine/render/scene_renderer.h"
#include "render_fixture.h"

namespace {

using SpritesTest = test::RenderTest;
using test::Rgb;

TEST_F(SpritesTest, LoadsByPathOnceAndWholeFolders) {
  WriteAsset("art/ball.svg", test::SolidSvg(50, 30, "#00ff00"));
  WriteAsset("art/can.png", test::TwoColourPng(8, 6, {1, 2, 3, 255}, {4, 5, 6, 255}));
  WriteAsset("art/notes.txt", "not art");
  const eng::Sprite* ball = eng::Sprites::Load("art/ball.svg");
  EXPECT_EQ(eng::Sprites::Load("art/ball.svg"), ball);
  EXPECT_EQ(eng::Sprites::Load(assets + "/art/ball.svg"), ball);  // the same file, absolute
  EXPECT_FALSE(ball->isPlaceholder());
  EXPECT_EQ(ball->name(), "ball");
  EXPECT_EQ(ball->rect(), (eng::Rect{0, 0, 50, 30}));
  EXPECT_FLOAT_EQ(ball->size().x, 0.5f);  // 100 pixels a unit by default

  auto folder = eng::Sprites::LoadFolder("art");
  ASSERT_EQ(folder.size(), 2u);
  EXPECT_EQ(folder[0], ball);
  EXPECT_EQ(folder[1]->name(), "can");
  EXPECT_EQ(folder[1]->textureRect().w, 8);
}

TEST_F(SpritesTest, SvgIsRasterisedForTheScreenAndKeepsItsWorldSize) {
  eng::Sprites::SetReferenceHeight(kHeight / 2.f);  // the screen is twice the reference
  ASSERT_FLOAT_EQ(eng::Sprites::rasterScale(), 2);
  const auto* svg = eng::Sprites::FromMemory("svg", test::SolidSvg(30, 10, "#fff"));
  EXPECT_EQ(svg->textureRect().w, 60);
  EXPECT_EQ(svg->textureRect().h, 20);
  EXPECT_FLOAT_EQ(svg->size().x, 0.3f);
  // A PNG keeps its pixels.
  const auto* png = eng::Sprites::FromMemory("png", test::TwoColourPng(30, 10, {}, {}));
  EXPECT_EQ(png->textureRect().w, 30);

  // Sizes from the view box, with or without units of pixels.
  eng::Vec2 size;
  ASSERT_TRUE(eng::SvgAuthoredSize("<svg viewBox='0 0 12 34'/>", &size));
  EXPECT_EQ(size, eng::Vec2(12, 34));
  ASSERT_TRUE(eng::SvgAuthoredSize("<svg width='40px' viewBox='0,0,12,34'/>", &size));
  EXPECT_EQ(size, eng::Vec2(40, 34));
}

TEST_F(SpritesTest, MissingAndBrokenImagesGiveAVisiblePlaceholder) {
  WriteAsset("art/broken.png", "\x89PNG\r\n\x1a\n this is not the rest of a PNG");
  WriteAsset("art/broken.svg", "<svg width='10' height='10'><rect");
  WriteAsset("art/empty.svg", "");
  WriteAsset("art/huge.svg", test::SolidSvg(100000, 10, "#fff"));
  for (const char* path :
       {"art/missing.svg", "art/broken.png", "art/broken.svg", "art/empty.svg", "art/huge.svg"}) {
    const eng::Sprite* s = eng::Sprites::Load(path);
    ASSERT_NE(s, nullptr) << path;
    EXPECT_TRUE(s->isPlaceholder()) << path;
    EXPECT_EQ(Logged(eng::log::Level::Error, path), 1) << path;
    eng::Sprites::Load(path);  // cached: not logged again
    EXPECT_EQ(Logged(eng::log::Level::Error, path), 1) << path;
  }
  const eng::Sprite* junk = eng::Sprites::FromMemory("junk", "neither PNG nor SVG", {10});
  EXPECT_TRUE(junk->isPlaceholder());

  // Magenta and black in 8-pixel cells, 64 × 64 authored pixels, magenta at the top left.
  AddCamera();
  AddSprite(junk, {});
  EXPECT_THAT(PixelAt(50, 90), Rgb(255, 0, 255));
  EXPECT_THAT(PixelAt(58, 90), Rgb(0, 0, 0));
  EXPECT_THAT(PixelAt(58, 82), Rgb(255, 0, 255));
}

TEST_F(SpritesTest, SmallSpritesShareAPageAndDrawInOneBatch) {
  AddCamera();
  std::vector<const eng::Sprite*> sprites;
  for (int i = 0; i < 50; ++i) {
    std::string fill = i % 2 ? "#ff0000" : "#00ff00";
    char name[16];
    std::snprintf(name, sizeof name, "s%d", i);
    sprites.push_back(Solid(name, 8 + i % 5, 8, fill.c_str()));
    AddSprite(sprites.back(), {float(i % 10) - 5, float(i / 10) - 2, 0});
  }
  window->CaptureSurface(1);
  EXPECT_EQ(eng::Atlas::pageCount(), 1);
  for (auto* s : sprites) EXPECT_EQ(s->page(), sprites[0]->page());
  EXPECT_EQ(eng::SceneRenderer::lastFrame().quads, 50);
  EXPECT_EQ(eng::SceneRenderer::lastFrame().drawCalls, 1);
}

TEST_F(SpritesTest, AnImageLargerThanAPageGetsItsOwn) {
  eng::Atlas::SetPageSize(64);
  const auto* small = Solid("small", 20, 20, "#ff0000");
  const auto* big = Solid("big", 100, 30, "#00ff00");
  const auto* after = Solid("after", 20, 20, "#0000ff");
  EXPECT_NE(big->page(), small->page());
  EXPECT_EQ(big->page()->width(), 102);     // the image and its border
  EXPECT_EQ(after->page(), small->page());  // the shared page still takes small ones

  AddCamera();
  AddSprite(big, {});
  EXPECT_THAT(PixelAt(80, 60), Rgb(0, 255, 0));
}

TEST_F(SpritesTest, AnSvgIsReadyForLayoutAtOnceAndPlacedWhenFirstDrawn) {
  WriteAsset("art/wide.svg", test::SolidSvg(40, 20, "#00ff00"));
  const eng::Sprite* wide = eng::Sprites::Load("art/wide.svg", {10});
  EXPECT_EQ(eng::Atlas::pageCount(), 0);  // no pixels yet
  EXPECT_FLOAT_EQ(wide->size().x, 4);
  EXPECT_FLOAT_EQ(wide->localBounds().min().y, -1);
  EXPECT_EQ(eng::Atlas::pageCount(), 0);

  AddCamera();
  AddSprite(wide, {});
  EXPECT_THAT(PixelAt(80, 60), Rgb(0, 255, 0));
  EXPECT_EQ(eng::Atlas::pageCount(), 1);
  EXPECT_EQ(wide->textureRect().w, 40);

  // Art still waiting for its pixels is dropped when the engine shuts down.
  for (int i = 0; i < 20; ++i) Solid("pending", 300, 300, "#fff");
  eng::Engine::Shutdown();
  EXPECT_EQ(eng::Sprites::loadedCount(), 0);
}

TEST_F(SpritesTest, ASpriteAddedToAPageAlreadyDrawnShows) {
  AddCamera();
  AddSprite(Solid("first", 60, 10, "#ff0000"), {-4, 4, 0});
  EXPECT_THAT(PixelAt(50, 100), Rgb(255, 0, 0));
  // A taller one starts a shelf of its own below: its region goes up on its own.
  const auto* second = Solid("second", 20, 30, "#0000ff");
  AddSprite(second, {4, -2, 0});
  EXPECT_THAT(PixelAt(120, 40), Rgb(0, 0, 255));
  EXPECT_THAT(PixelAt(50, 100), Rgb(255, 0, 0));
  EXPECT_EQ(eng::Atlas::pageCount(), 1);
}

// Each image lands inside a border of its own edge pixels, on a new texture and again on the
// texture made after the old one was released.
TEST_F(SpritesTest, AnImageGoesUpWithItsEdgesRepeatedAroundIt) {
  constexpr int kW = 3, kH = 2;
  eng::SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_TRUE(image);
  auto colour = [](int x, int y) {
    return SDL_Color{Uint8(40 + 60 * x), Uint8(90 + 100 * y), 7, 255};
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      SDL_Color c = colour(x, y);
      std::memcpy(static_cast<Uint8*>(image->pixels) + y * image->pitch + x * 4, &c, 4);
    }
  eng::Atlas::Add(
      eng::SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 5, 5, 32, SDL_PIXELFORMAT_RGBA32)));
  const eng::Atlas::Placement placed = eng::Atlas::Add(std::move(image));
  ASSERT_NE(placed.page, nullptr);
  SDL_Renderer* renderer = window->renderer();
  for (int pass = 0; pass < 2; ++pass) {
    SDL_Texture* texture = placed.page->Texture(renderer);
    ASSERT_NE(texture, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect from{placed.rect.x - 1, placed.rect.y - 1, kW + 2, kH + 2};
    const SDL_Rect to{0, 0, kW + 2, kH + 2};
    SDL_RenderCopy(renderer, texture, &from, &to);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<Uint8> pixels(size_t(to.w * to.h * 4));
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &to, SDL_PIXELFORMAT_RGBA32, pixels.data(), to.w * 4),
              0);
    for (int y = 0; y < to.h; ++y)
      for (int x = 0; x < to.w; ++x) {
        SDL_Color want = colour(std::clamp(x - 1, 0, kW - 1), std::clamp(y - 1, 0, kH - 1));
        const Uint8* got = &pixels[size_t((y * to.w + x) * 4)];
        EXPECT_EQ(got[0], want.r) << "pass " << pass << " at " << x << "," << y;
        EXPECT_EQ(got[1], want.g) << "pass " << pass << " at " << x << "," << y;
      }
    eng::Atlas::ReleaseTextures();
  }
}

TEST(ShelfPacker, PlacesWithoutOverlapUntilFull) {
  eng::ShelfPacker packer(256, 256);
  std::mt19937 random(7);
  std::vector<SDL_Rect> placed;
  int area = 0;
  for (int i = 0; i < 400; ++i) {
    int w = 4 + int(random() % 40), h = 4 + int(random() % 40), x, y;
    if (!packer.Insert(w, h, &x, &y)) continue;
    SDL_Rect r{x, y, w, h};
    EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 256 && y + h <= 256);
    for (auto& other : placed) EXPECT_FALSE(SDL_HasIntersection(&r, &other));
    placed.push_back(r);
    area += w * h;
  }
  EXPECT_GT(area, 256 * 256 / 2);  // shelves waste some room, not most of it
  int x, y;
  EXPECT_FALSE(packer.Insert(257, 1, &x, &y));
  EXPECT_FALSE(packer.Insert(0, 5, &x, &y));
}

}  // namespace

namespace {
TEST_F(SpritesTest, AnSvgViewBoxOriginIsThePivot) {
  // A post drawn with its foot at the origin: the viewBox spans x -6..6 and y -200..0.
  const char* post =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="200" viewBox="-6 -200 12 200">)"
      R"(<rect x="-6" y="-200" width="12" height="200" fill="#fff"/></svg>)";
  const auto* s = eng::Sprites::FromMemory("post", post);
  EXPECT_FLOAT_EQ(s->pivot().x, 0.5f);
  EXPECT_FLOAT_EQ(s->pivot().y, 0.f);  // the foot, at the bottom
  eng::SpriteOptions centred;
  centred.pivotFromSvgOrigin = false;
  EXPECT_FLOAT_EQ(eng::Sprites::FromMemory("post2", post, centred)->pivot().y, 0.5f);
}
}  // namespace

// The rasteriser's workers make rasters for new sizes; frames run until one has come in.
bool RunUntilRastersChange(int changes) {
  const int start = eng::Sprites::rasterChanges();
  for (int i = 0; i < 400 && eng::Sprites::rasterChanges() < start + changes; ++i) {
    eng::Engine::Frame();
    SDL_Delay(1);
  }
  return eng::Sprites::rasterChanges() >= start + changes;
}

TEST_F(SpritesTest, AnSvgDrawnAtAnotherSizeIsRasterisedAtItAndDrawnPixelForPixel) {
  AddCamera();
  const eng::Sprite* s = Solid("box", 20, 10, "#00ff00");
  auto* r = AddSprite(s, {});
  r->transform().SetLocalScale({3, 2.5f, 1});  // 60 × 25 pixels on the screen, another aspect
  ASSERT_TRUE(RunUntilRastersChange(2));       // asked for, then made
  SDL_Renderer* renderer = window->renderer();
  const eng::Sprite::Region region = s->RegionFor(renderer, 60, 25);
  int w = 0, h = 0;
  SDL_QueryTexture(region.texture, nullptr, nullptr, &w, &h);
  EXPECT_FLOAT_EQ((region.u1 - region.u0) * float(w), 60);
  EXPECT_FLOAT_EQ((region.v1 - region.v0) * float(h), 25);
  EXPECT_THAT(PixelAt(51, 49), Rgb(0, 255, 0));  // near its corners: x 50..110, y 47..72
  EXPECT_THAT(PixelAt(109, 70), Rgb(0, 255, 0));
  EXPECT_THAT(PixelAt(111, 60), Rgb(0, 0, 0));

  // A size that creeps up by a tenth over a second is not rasterised every frame, nor more
  // than every few per cent.
  const int before = eng::Sprites::rasterChanges();
  for (int i = 0; i < 50; ++i) {
    r->transform().SetLocalScale({3 + 0.006f * float(i), 2.5f, 1});
    Frames(1);
  }
  EXPECT_LE(eng::Sprites::rasterChanges() - before, 6);
}

TEST_F(SpritesTest, APngIsDrawnFromItsOwnPixelsAtAnySize) {
  AddCamera();
  const eng::Sprite* s = eng::Sprites::FromMemory(
      "png", test::TwoColourPng(20, 10, {255, 0, 0, 255}, {0, 0, 255, 255}), {10});
  AddSprite(s, {})->transform().SetLocalScale({3, 3, 1});
  Frames(10);
  EXPECT_EQ(eng::Sprites::rasterChanges(), 0);
  EXPECT_THAT(PixelAt(60, 60), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(100, 60), Rgb(0, 0, 255));
}
