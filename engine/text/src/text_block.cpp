#include "engine/text/text_block.h"

#include <algorithm>
#include <cmath>

#include "engine/core/process_state.h"
#include "glyph_atlas.h"

namespace eng {
namespace {

constexpr int kMaxRasterSize = 256;
// Glyphs within this share of the laid-out size are drawn at their rasterised size, pixel for
// pixel: sharper, and a plain copy, for a difference of half a pixel at most.
constexpr float kRasterSlack = 0.05f;
// Moves one corner of a glyph quad the software renderer must draw as triangles off the
// rectangle it would otherwise copy, scaled through a temporary image; far below what its
// pixel grid resolves.
constexpr float kOffRectangle = 1.f / 1024;

SDL_Color Bytes(float r, float g, float b, float a) {
  auto byte = [](float v) { return Uint8(mathf::Clamp01(v) * 255.f + 0.5f); };
  return {byte(r), byte(g), byte(b), byte(a)};
}

// Two triangles a quad, shared by every text and grown to the largest batch drawn.
struct QuadIndices {
  std::vector<int> indices;
};

const std::vector<int>& Indices(size_t quads) {
  std::vector<int>& indices = ProcessState::Get<QuadIndices>().indices;
  for (size_t q = indices.size() / 6; q < quads; ++q) {
    int v = int(q * 4);
    indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
  }
  return indices;
}

// Glyphs are drawn by FreeType at whole pixel sizes.
int RasterSize(float font_size) {
  if (!(font_size > 0)) return 1;
  return int(std::clamp(std::lround(font_size), 1L, long(kMaxRasterSize)));
}

// The software renderer makes a new blit mapping, allocating, whenever a texture changes
// between modulated and plain copies: there every copy is modulated, by one level at most.
SDL_Color AlwaysModulated(SDL_Color c) {
  if (c.r == 255 && c.g == 255 && c.b == 255) c.b = 254;
  if (c.a == 255) c.a = 254;
  return c;
}

bool Same(const TextDrawParams& a, const TextDrawParams& b) {
  const Transform::Matrix &m = a.transform, &n = b.transform;
  return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty &&
         a.color == b.color && a.alpha == b.alpha && a.outline.color == b.outline.color &&
         a.outline.distance == b.outline.distance;
}

}  // namespace

Transform::Matrix PlaceText(Vec2 position, Vec2 pivot, Vec2 size, Vec2 scale, float degrees) {
  float rad = degrees * mathf::kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
  Transform::Matrix m;
  // Screen y points down, so a counter-clockwise turn takes +x towards -y.
  m.a = cs * scale.x;
  m.b = -sn * scale.x;
  m.c = sn * scale.y;
  m.d = cs * scale.y;
  float px = pivot.x * size.x, py = pivot.y * size.y;
  m.tx = position.x - (m.a * px + m.c * py);
  m.ty = position.y - (m.b * px + m.d * py);
  return m;
}

void TextBlock::Draw(SDL_Renderer* renderer, const TextDrawParams& params) {
  layout_.Update();
  if (!renderer) return;
  GlyphAtlas& atlas = GlyphAtlas::For(renderer);
  if (atlas.serial() != atlas_serial_ || layout_.revision() != built_revision_) {
    BuildQuads(atlas);
    vertices_valid_ = false;
  }
  if (!vertices_valid_ || !Same(params, drawn_)) BuildVertices(params, atlas.software());
  for (const Batch& b : batches_) {
    if (b.page >= atlas.pageCount()) continue;  // a text too large for the whole atlas
    int quads = b.vertexCount / 4;
    SDL_RenderGeometry(renderer, atlas.page(b.page), vertices_.data() + b.firstVertex,
                       b.vertexCount, Indices(size_t(quads)).data(), quads * 6);
  }
}

namespace {
// Kept across engine runs: a count that only tells frames that built text from others.
int g_quads_built = 0;
}  // namespace

int TextBlock::quadsBuilt() { return g_quads_built; }

void TextBlock::BuildQuads(GlyphAtlas& atlas) {
  ++g_quads_built;
  for (int attempt = 0; attempt < 2; ++attempt) {
    atlas_serial_ = atlas.serial();
    AddQuads(atlas);
    // The atlas started over on the way: the quads before that point at glyphs now gone.
    if (atlas.serial() == atlas_serial_) break;
  }
  built_revision_ = layout_.revision();
}

void TextBlock::AddQuads(GlyphAtlas& atlas) {
  quads_.clear();
  float size = layout_.fontSize();
  int raster = RasterSize(size);
  float k = size / float(raster);
  const bool exact = std::fabs(k - 1.f) <= kRasterSlack;
  if (exact) k = 1;
  pixel_exact_ = exact;
  float inv = 1.f / float(atlas.pageSize());
  for (const LaidGlyph& g : layout_.glyphs()) {
    if (g.face.face < 0) continue;
    const AtlasGlyph& a = atlas.Glyph(g.face, g.id, raster);
    if (a.page < 0) continue;
    // At the rasterised size, whole pixels keep each glyph pixel on one screen pixel.
    float x0 = exact ? std::round(g.x) + float(a.left) : g.x + float(a.left) * k;
    float y0 = exact ? std::round(g.y) + float(a.top) : g.y + float(a.top) * k;
    quads_.push_back({x0, y0, x0 + float(a.rect.w) * k, y0 + float(a.rect.h) * k,
                      float(a.rect.x) * inv, float(a.rect.y) * inv,
                      float(a.rect.x + a.rect.w) * inv, float(a.rect.y + a.rect.h) * inv, a.page,
                      g.hasColor, g.rgba});
  }
  if (atlas.pageCount() > 1)
    std::stable_sort(quads_.begin(), quads_.end(),
                     [](const Quad& a, const Quad& b) { return a.page < b.page; });
}

void TextBlock::BuildVertices(const TextDrawParams& params, bool software) {
  drawn_ = params;
  vertices_valid_ = true;
  vertices_.clear();
  batches_.clear();
  if (!(params.alpha > 0)) return;
  // Unscaled and upright, on whole pixels: each glyph is then a plain copy of its pixels.
  Transform::Matrix m = params.transform;
  const bool upright =
      m.b == 0 && m.c == 0 && std::fabs(m.a - 1) < 1e-4f && std::fabs(m.d - 1) < 1e-4f;
  if (upright) {
    m.a = m.d = 1;
    m.tx = std::floor(m.tx);
    m.ty = std::floor(m.ty);
  }
  const bool on_pixels = upright && pixel_exact_;
  if (params.outline.color.a > 0) AddPass(params, m, true, software, on_pixels);
  AddPass(params, m, false, software, on_pixels);
}

// `on_pixels`: every glyph lands on whole pixels at its rasterised size.
void TextBlock::AddPass(const TextDrawParams& params, const Transform::Matrix& m, bool outline,
                        bool software, bool on_pixels) {
  const bool as_triangles = software && !on_pixels;
  const Color& c = params.color;
  float alpha = c.a * params.alpha;
  SDL_Color base = Bytes(c.r, c.g, c.b, alpha);
  const Color& oc = params.outline.color;
  SDL_Color ring = Bytes(oc.r, oc.g, oc.b, oc.a * alpha);
  if (software) base = AlwaysModulated(base), ring = AlwaysModulated(ring);
  Vec2 d = params.outline.distance;
  if (on_pixels) d = {std::round(d.x), std::round(d.y)};
  const Vec2 offsets[4] = {{-d.x, -d.y}, {d.x, -d.y}, {-d.x, d.y}, {d.x, d.y}};
  int copies = outline ? 4 : 1;

  for (size_t first = 0; first < quads_.size();) {
    int page = quads_[first].page;
    size_t last = first;
    while (last < quads_.size() && quads_[last].page == page) ++last;
    Batch batch{page, int(vertices_.size()), 0};
    for (int copy = 0; copy < copies; ++copy) {
      Vec2 o = outline ? offsets[copy] : Vec2{};
      for (size_t q = first; q < last; ++q) {
        const Quad& quad = quads_[q];
        SDL_Color color = outline ? ring : base;
        if (!outline && quad.hasColor) {
          auto channel = [&](int shift) { return float((quad.rgba >> shift) & 0xFF) / 255.f; };
          color = Bytes(channel(24), channel(16), channel(8), channel(0) * alpha);
          if (software) color = AlwaysModulated(color);
        }
        const float xs[4] = {quad.x0, quad.x1, quad.x1, quad.x0};
        const float ys[4] = {quad.y0, quad.y0, quad.y1, quad.y1};
        const float us[4] = {quad.u0, quad.u1, quad.u1, quad.u0};
        const float vs[4] = {quad.v0, quad.v0, quad.v1, quad.v1};
        for (int k = 0; k < 4; ++k) {
          float x = xs[k] + o.x, y = ys[k] + o.y;
          vertices_.push_back(
              {{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty}, color, {us[k], vs[k]}});
        }
        if (as_triangles) vertices_.back().position.x += kOffRectangle;
      }
    }
    batch.vertexCount = int(vertices_.size()) - batch.firstVertex;
    batches_.push_back(batch);
    first = last;
  }
}

}  // namespace eng
