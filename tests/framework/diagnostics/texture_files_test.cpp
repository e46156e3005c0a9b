// Image files as textures and sprites, and the icon cache: what loads, and what a bad cached
// file costs (it is logged and deleted, and a huge one is refused by its header alone).
#include "framework/diagnostics/texture_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/paths.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sprite.h"
#include "framework/core/const_settings.h"

namespace {

using Tesk::Texture2D;
using Tesk::Texture2DUtils;
using Tesk::TextureFormat;
using TextureFilesTest = test::RenderTest;

std::string IconPath(std::string_view alias) {
  return *Tesk::ConstSettings::GetStorageIconPath(alias);
}

TEST_F(TextureFilesTest, AnIconCachedIsReadBackAsASpriteOfTheWholeImage) {
  std::optional<Texture2D> icon = Texture2DUtils::Create(
      test::TwoColourPng(8, 4, {255, 0, 0, 255}, {0, 0, 255, 255}), TextureFormat::RGBA32);
  ASSERT_TRUE(icon);
  ASSERT_TRUE(Texture2DUtils::CacheLikeIconFor("com.example.game/extra", *icon));
  EXPECT_TRUE(std::filesystem::exists(eng::Paths::persistentDataPath() +
                                      "/TeskPromo/com.example.game.png"));
  const eng::Sprite* sprite = nullptr;
  ASSERT_TRUE(Texture2DUtils::TryLoadIconFor("com.example.game", &sprite));
  EXPECT_EQ(sprite->textureRect().w, 8);
  EXPECT_EQ(sprite->textureRect().h, 4);
  EXPECT_EQ(sprite->pivot(), eng::Vec2(0.5f, 0.5f));
  EXPECT_FALSE(Texture2DUtils::TryLoadIconFor("com.example.other", &sprite));  // none cached
  EXPECT_EQ(Logged(eng::log::Level::Error, "Can't read content"), 0);

  // JPEG and the other format keep the size.
  std::optional<Texture2D> jpeg =
      Texture2DUtils::Create(Texture2DUtils::EncodeToJPG(*icon), TextureFormat::RGB24);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width(), 8);
  EXPECT_EQ(jpeg->height(), 4);
  EXPECT_EQ(jpeg->pixels->format->BytesPerPixel, 3);
}

// The first IHDR numbers of a PNG replaced: a header that claims a size its data lacks.
std::string ClaimingSize(std::string png, uint32_t w, uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[size_t(16 + i)] = char(w >> (24 - 8 * i));
    png[size_t(20 + i)] = char(h >> (24 - 8 * i));
  }
  return png;
}

TEST_F(TextureFilesTest, ACorruptOrHugeCachedIconIsLoggedAndDeleted) {
  const std::string small = test::TwoColourPng(4, 4, {}, {});
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;  // what Create says
  };
  for (const Case& c :
       {Case{"junk", "not an image at all", "not a PNG or JPEG"},
        Case{"cut short", small.substr(0, small.size() / 2), ""},
        Case{"claims 60000 a side", ClaimingSize(small, 60000, 60000), "too large: 60000x60000"},
        Case{"wider than an icon", test::TwoColourPng(1100, 2, {}, {}), "too large: 1100x2"}}) {
    std::string why;
    EXPECT_FALSE(
        Texture2DUtils::Create(c.bytes, TextureFormat::RGBA32, Texture2DUtils::kMaxIconSide, &why))
        << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;

    const std::string path = IconPath("com.example.bad");
    ASSERT_TRUE(eng::Files::Write(path, c.bytes));
    const int before = Logged(eng::log::Level::Error, "Can't read content at " + path);
    const eng::Sprite* sprite = nullptr;
    EXPECT_FALSE(Texture2DUtils::TryLoadIconFor("com.example.bad", &sprite)) << c.what;
    EXPECT_EQ(sprite, nullptr);
    EXPECT_EQ(Logged(eng::log::Level::Error, "Can't read content at " + path), before + 1)
        << c.what;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
  }
}

}  // namespace
