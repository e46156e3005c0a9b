// Helpers of the text tests: laying out a string, reading it back as units, and an
// offscreen window with SDL's software renderer whose pixels are read back.
#pragma once

#include "engine/text/utf8.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glyph_atlas.h"
#include "engine/text/text_block.h"
#include "engine/text/text_layout.h"

namespace test {

inline eng::TextSettings Settings(float width = 400, float height = 200, float size = 20) {
  eng::TextSettings s;
  s.width = width;
  s.height = height;
  s.fontSize = size;
  return s;
}

inline eng::TextLayout Layout(std::string_view text, const eng::TextSettings& settings) {
  eng::TextLayout layout;
  layout.SetText(text);
  layout.SetSettings(settings);
  layout.Update();
  return layout;
}

// A line's units of the plain text, as UTF-8.
inline std::string LineText(const eng::TextLayout& layout, const eng::TextLine& line) {
  std::string out;
  const std::u16string& t = layout.plainText();
  for (int i = line.start; i < line.end; ++i) {
    char32_t c = t[size_t(i)];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < line.end)
      c = 0x10000 + ((c - 0xD800) << 10) + (t[size_t(++i)] - 0xDC00);
    eng::utf8::Append(out, c);
  }
  return out;
}

inline int MissingGlyphs(const eng::TextLayout& layout) {
  int n = 0;
  for (const eng::LaidGlyph& g : layout.glyphs()) n += g.id == 0 || g.face.face < 0;
  return n;
}

// An offscreen window drawn by the software renderer.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 200;

  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("text", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  static void TearDownTestSuite() {
    eng::GlyphAtlas::Release(renderer_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Clear(uint8_t r = 0, uint8_t g = 0, uint8_t b = 0) {
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
  }

  // RGBA pixels, one uint32 0xRRGGBBAA each, row by row.
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), kWidth * 4);
    return pixels;
  }

  struct Box {
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
    int count = 0;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
  };
  // The pixels that differ from `background`.
  Box Lit(const std::vector<uint32_t>& pixels, uint32_t background = 0x000000FF) {
    Box box;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (pixels[size_t(y) * kWidth + size_t(x)] != background) {
          box.x0 = std::min(box.x0, x);
          box.y0 = std::min(box.y0, y);
          box.x1 = std::max(box.x1, x);
          box.y1 = std::max(box.y1, y);
          ++box.count;
        }
    return box;
  }

  inline static SDL_Window* window_ = nullptr;
  inline static SDL_Renderer* renderer_ = nullptr;
};

}  // namespace test
