// A text ready to draw with an SDL renderer: its layout, the quads of its glyphs on the
// renderer's glyph atlas and their vertices on screen, each remade only when what it comes
// from changes (the text or its settings, the atlas, the draw parameters). Drawing an unchanged
// text allocates nothing and only hands its vertices to SDL_RenderGeometry, one call per
// atlas page (two with an outline).
//
// Glyphs are rasterised at the layout's font size (whole pixels, at most 256); the transform
// may scale and rotate them, at the cost of sharpness when it enlarges. An unscaled upright
// text lands on whole pixels, so that its glyphs are plain copies.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/text/text_layout.h"

namespace eng {

class GlyphAtlas;

// Copies of the glyphs in `color` behind them, offset by ±distance pixels in x and y.
struct TextOutline {
  Color color = Color::Clear();  // no outline while its alpha is 0
  Vec2 distance{1, 1};
};

struct TextDrawParams {
  Transform::Matrix transform;   // rectangle coordinates to screen pixels; see PlaceText
  Color color = Color::White();  // of glyphs without a colour tag
  float alpha = 1;  // times every alpha: the tag colours', the text colour's, the outline's
  TextOutline outline{};
};

// Puts the point `pivot` of a text's rectangle (0..1 across it, top-left origin) at
// `position` in screen pixels, scaled, then turned `degrees` counter-clockwise on screen.
Transform::Matrix PlaceText(Vec2 position, Vec2 pivot, Vec2 size, Vec2 scale = {1, 1},
                            float degrees = 0);

class TextBlock {
 public:
  void SetText(std::string_view utf8) { layout_.SetText(utf8); }
  void SetSettings(const TextSettings& settings) { layout_.SetSettings(settings); }
  // Up to date after Update() or Draw().
  TextLayout& layout() { return layout_; }
  const TextLayout& layout() const { return layout_; }
  void Update() { layout_.Update(); }

  void Draw(SDL_Renderer* renderer, const TextDrawParams& params);

  // How many times texts have been made into glyph quads (new glyphs rasterised on the way),
  // so far: a frame that does so may allocate.
  static int quadsBuilt();

 private:
  struct Quad {
    float x0, y0, x1, y1;  // in the rectangle
    float u0, v0, u1, v1;
    int page;
    bool hasColor;
    uint32_t rgba;
  };
  struct Batch {
    int page, firstVertex, vertexCount;
  };
  void BuildQuads(GlyphAtlas& atlas);
  void AddQuads(GlyphAtlas& atlas);
  void BuildVertices(const TextDrawParams& params, bool software);
  void AddPass(const TextDrawParams& params, const Transform::Matrix& m, bool outline,
               bool software, bool on_pixels);

  TextLayout layout_;
  std::vector<Quad> quads_;  // by page
  uint64_t atlas_serial_ = 0;
  uint32_t built_revision_ = 0;
  std::vector<SDL_Vertex> vertices_;  // on screen, outline first
  std::vector<Batch> batches_;
  TextDrawParams drawn_;  // what vertices_ were made for
  bool vertices_valid_ = false;
  bool pixel_exact_ = false;  // glyph quads on whole pixels at their rasterised size
};

}  // namespace eng
