#include "engine/ui/image.h"

#include <cmath>

#include "engine/render/renderer.h"
#include "engine/render/sprite_batch.h"
#include "engine/ui/rect_transform.h"
#include "layout_key.h"
#include "ui_drawing.h"

namespace eng {
namespace {

// Quads in the rectangle's normalised space (0..1 across, y up) or in its own units, sent
// through the matrix to the batch.
struct Mesh {
  SpriteBatch& batch;
  Transform::Matrix m;
  SDL_Texture* texture;
  SDL_Color color;
  float u0, v0, u1, v1;  // the sprite's region; v grows downwards
  Rect rect;

  SDL_FPoint Xy(float x, float y) const {
    return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
  }
  // A quad from local (x0, y0) to (x1, y1) showing texture coordinates (ua, va) to (ub, vb).
  void Quad(float x0, float y0, float x1, float y1, float ua, float va, float ub, float vb) {
    if (x1 <= x0 || y1 <= y0) return;
    SDL_FPoint xy[4] = {Xy(x0, y0), Xy(x1, y0), Xy(x1, y1), Xy(x0, y1)};
    // Upright quads on whole pixels: neighbouring slices then share their edges exactly.
    if (m.b == 0 && m.c == 0)
      for (SDL_FPoint& p : xy) p = {std::round(p.x), std::round(p.y)};
    SDL_FPoint uv[4] = {{ua, va}, {ub, va}, {ub, vb}, {ua, vb}};
    batch.Quad(texture, xy, uv, color);
  }
  // Normalised point to local position and texture coordinate.
  SDL_FPoint At(Vec2 n) const { return Xy(rect.x + n.x * rect.width, rect.y + n.y * rect.height); }
  SDL_FPoint Uv(Vec2 n) const { return {u0 + n.x * (u1 - u0), v1 - n.y * (v1 - v0)}; }
  void Triangle(Vec2 a, Vec2 b, Vec2 c) {
    SDL_FPoint xy[4] = {At(a), At(b), At(c), At(c)};
    SDL_FPoint uv[4] = {Uv(a), Uv(b), Uv(c), Uv(c)};
    batch.Quad(texture, xy, uv, color);
  }
  void NormalisedQuad(Vec2 lo, Vec2 hi) {
    Quad(rect.x + lo.x * rect.width, rect.y + lo.y * rect.height, rect.x + hi.x * rect.width,
         rect.y + hi.y * rect.height, u0 + lo.x * (u1 - u0), v1 - lo.y * (v1 - v0),
         u0 + hi.x * (u1 - u0), v1 - hi.y * (v1 - v0));
  }
};

// Where a ray from `c` (inside or on the unit square) at `degrees` leaves the square.
Vec2 Boundary(Vec2 c, float degrees) {
  float r = degrees * mathf::kDeg2Rad, dx = std::cos(r), dy = std::sin(r);
  constexpr float kEps = 1e-6f;
  float t = 1e9f;
  if (dx > kEps) t = std::min(t, (1 - c.x) / dx);
  if (dx < -kEps) t = std::min(t, -c.x / dx);
  if (dy > kEps) t = std::min(t, (1 - c.y) / dy);
  if (dy < -kEps) t = std::min(t, -c.y / dy);
  return {mathf::Clamp01(c.x + dx * t), mathf::Clamp01(c.y + dy * t)};
}

// The part of the square swept from `start` by `sweep` degrees (negative: clockwise) around
// `c`, as a fan of triangles.
void Radial(Mesh& mesh, Vec2 c, float start, float sweep) {
  float span = std::fabs(sweep), sign = sweep < 0 ? -1.f : 1.f;
  if (span <= 0) return;
  struct Point {
    float along;
    Vec2 p;
  } points[6];
  int n = 0;
  points[n++] = {0, Boundary(c, start)};
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vec2 k : corners) {
    Vec2 v = k - c;
    if (v.SqrLength() < 1e-10f) continue;
    float along = std::fmod((std::atan2(v.y, v.x) * mathf::kRad2Deg - start) * sign, 360.f);
    if (along < 0) along += 360;
    if (along <= 1e-3f || along >= span - 1e-3f) continue;
    int i = n++;
    while (i > 1 && points[i - 1].along > along) {
      points[i] = points[i - 1];
      --i;
    }
    points[i] = {along, k};
  }
  points[n++] = {span, Boundary(c, start + sweep)};
  for (int i = 0; i + 1 < n; ++i) mesh.Triangle(c, points[i].p, points[i + 1].p);
}

void Filled(Mesh& mesh, FillMethod method, int origin, float amount, bool clockwise) {
  amount = mathf::Clamp01(amount);
  if (amount <= 0) return;
  float turn = clockwise ? -1.f : 1.f;
  switch (method) {
    case FillMethod::Horizontal:
      if (origin == int(OriginHorizontal::Right))
        mesh.NormalisedQuad({1 - amount, 0}, {1, 1});
      else
        mesh.NormalisedQuad({0, 0}, {amount, 1});
      return;
    case FillMethod::Vertical:
      if (origin == int(OriginVertical::Top))
        mesh.NormalisedQuad({0, 1 - amount}, {1, 1});
      else
        mesh.NormalisedQuad({0, 0}, {1, amount});
      return;
    case FillMethod::Radial90: {
      // The quarter each corner sees, counter-clockwise from its first edge.
      static const Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const float lows[4] = {0, 270, 180, 90};
      int o = std::clamp(origin, 0, 3);
      float lo = lows[o];
      Radial(mesh, centres[o], clockwise ? lo + 90 : lo, turn * 90 * amount);
      return;
    }
    case FillMethod::Radial180: {
      static const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float lows[4] = {0, -90, 180, 90};
      int o = std::clamp(origin, 0, 3);
      float lo = lows[o];
      Radial(mesh, centres[o], clockwise ? lo + 180 : lo, turn * 180 * amount);
      return;
    }
    case FillMethod::Radial360: {
      static const float starts[4] = {-90, 0, 90, 180};
      Radial(mesh, {0.5f, 0.5f}, starts[std::clamp(origin, 0, 3)], turn * 360 * amount);
      return;
    }
  }
}

// `to_units`: the rectangle's units per authored pixel of the sprite.
void Sliced(Mesh& mesh, const Sprite& sprite, SliceBorder b, float to_units, bool fill_center) {
  const Rect& r = mesh.rect;
  Rect px = sprite.rect();
  if (!(px.width > 0) || !(px.height > 0)) return;
  float l = b.left * to_units, rr = b.right * to_units, bo = b.bottom * to_units,
        t = b.top * to_units;
  // Borders wider than the rectangle shrink together.
  if (l + rr > r.width && l + rr > 0) {
    float k = r.width / (l + rr);
    l *= k, rr *= k;
  }
  if (bo + t > r.height && bo + t > 0) {
    float k = r.height / (bo + t);
    bo *= k, t *= k;
  }
  float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
  float ys[4] = {r.y, r.y + bo, r.y + r.height - t, r.y + r.height};
  float du = mesh.u1 - mesh.u0, dv = mesh.v1 - mesh.v0;
  float us[4] = {mesh.u0, mesh.u0 + du * b.left / px.width, mesh.u1 - du * b.right / px.width,
                 mesh.u1};
  float vs[4] = {mesh.v1, mesh.v1 - dv * b.bottom / px.height, mesh.v0 + dv * b.top / px.height,
                 mesh.v0};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fill_center) continue;
      mesh.Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
    }
}

// A sliced image's units per authored pixel of its sprite.
float SliceScale(const Sprite& sprite, float ppu_multiplier) {
  return 100.f / sprite.pixelsPerUnit() / (ppu_multiplier > 0 ? ppu_multiplier : 1.f);
}

}  // namespace

Vec2 Image::nativeSize() const {
  const Sprite* s = activeSprite();
  if (!s) return {0, 0};
  Rect px = s->rect();
  float k = 100.f / s->pixelsPerUnit();
  return {px.width * k, px.height * k};
}

void Image::SetNativeSize() {
  if (activeSprite()) rectTransform()->set_sizeDelta(nativeSize());
}

void Image::Draw(UiDrawContext& context) {
  SDL_Renderer* renderer = context.batch.renderer();
  const Sprite* s = activeSprite();
  SDL_Color c = ToSdlColor(DrawColor(context.alpha));
  if (c.a == 0) return;
  Rect r = rectTransform()->rect();
  if (preserveAspect && s && type != ImageType::Sliced) {
    Vec2 native = nativeSize();
    if (native.x > 0 && native.y > 0 && r.width > 0 && r.height > 0) {
      float aspect = native.x / native.y;
      Vec2 pivot = rectTransform()->pivot();
      if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
      } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
      }
    }
  }
  const Transform::Matrix m = Concat(context.view, transform().worldMatrix());
  const bool sliced = type == ImageType::Sliced && s && !(border == SliceBorder{});
  Sprite::Region region;
  if (s) {
    // The rectangle in output pixels; a sliced image's borders keep the sprite's scale.
    Vec2 drawn{r.width, r.height};
    if (sliced)
      drawn = Vec2(s->rect().width, s->rect().height) * SliceScale(*s, pixelsPerUnitMultiplier);
    region = s->RegionFor(renderer, std::hypot(m.a, m.b) * drawn.x * context.batch.outputScaleX(),
                          std::hypot(m.c, m.d) * drawn.y * context.batch.outputScaleY());
  } else {
    region.texture = ui_internal::WhiteTexture(renderer);
    region.u1 = region.v1 = 1;
  }
  if (!region.texture) return;
  Mesh mesh{context.batch, m, region.texture, c, region.u0, region.v0, region.u1, region.v1, r};
  if (type == ImageType::Filled)
    Filled(mesh, fillMethod, fillOrigin, fillAmount, fillClockwise);
  else if (sliced)
    Sliced(mesh, *s, border, SliceScale(*s, pixelsPerUnitMultiplier), fillCenter);
  else
    mesh.NormalisedQuad({0, 0}, {1, 1});
}

float Image::PreferredSize(int axis, float) {
  Vec2 n = nativeSize();
  return axis == 0 ? n.x : n.y;
}

uint64_t Image::LayoutInputKey() const {
  return ui_internal::Mix(uint64_t(reinterpret_cast<uintptr_t>(activeSprite())), uint64_t(type));
}

}  // namespace eng
