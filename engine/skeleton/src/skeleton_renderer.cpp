/*
 * Places a skeleton's attachments in the world and draws them as textured quads. Attachment
 * corners go through their slot's bone into skeleton space, then through SkeletonToWorld, which
 * Draw joins with the view so that each corner is transformed once more, not twice. The methods
 * read the one Skeleton that SetSkeletonData replaces.
 */
#include "engine/skeleton/skeleton_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"
#include "engine/render/sprite_batch.h"

namespace eng {
namespace {

SDL_FPoint Apply(const Transform::Matrix& m, Vec2 p) {
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

}  // namespace

SkeletonRenderer::SkeletonRenderer() : skeleton_(std::make_unique<Skeleton>(nullptr)) {}
SkeletonRenderer::~SkeletonRenderer() = default;

// The old Skeleton is destroyed here along with its colour, so no reference to its bones or slots
// may be kept across this call.
void SkeletonRenderer::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  skeleton_ = std::make_unique<Skeleton>(std::move(data));
}

// Scales the linear part alone, since tx and ty are already in world units. With 100 pixels per
// unit and a = 2, a becomes 0.02, so the skeleton point (50, 0) lands 1 unit along x from tx.
Transform::Matrix SkeletonRenderer::SkeletonToWorld() const {
  Transform::Matrix m = transform().worldMatrix();
  float k = 1.f / skeleton_->data().pixelsPerUnit;
  m.a *= k, m.b *= k, m.c *= k, m.d *= k;
  return m;
}

Vec3 SkeletonRenderer::BoneToWorld(const Bone& bone, Vec2 local) const {
  Transform::Matrix m = SkeletonToWorld();
  SDL_FPoint p = Apply(m, bone.LocalToWorld(local));
  return {p.x, p.y, m.tz};
}

Bounds SkeletonRenderer::bounds() const {
  Transform::Matrix m = SkeletonToWorld();
  // With no sprite to measure, the result is a box of zero size at the transform's position.
  Vec3 lo{m.tx, m.ty, m.tz}, hi = lo;
  bool any = false;
  for (const Slot& slot : skeleton_->slots()) {
    if (!slot.attachment || !slot.attachment->sprite) continue;
    const Bone& bone = skeleton_->bones()[size_t(slot.data->bone)];
    for (Vec2 corner : slot.attachment->corners) {
      SDL_FPoint p = Apply(m, bone.LocalToWorld(corner));
      // The first corner replaces that starting point, which would otherwise stretch the box to
      // the origin of the skeleton.
      if (!any) lo = hi = {p.x, p.y, m.tz};
      any = true;
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), m.tz};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), m.tz};
    }
  }
  return Bounds::FromMinMax(lo, hi);
}

void SkeletonRenderer::Draw(DrawContext& context) const {
  const Transform::Matrix to_screen = Concat(context.view, SkeletonToWorld());
  const Color tint = color * skeleton_->color * context.tint;
  const std::vector<Bone>& bones = skeleton_->bones();
  for (const Slot& slot : skeleton_->slots()) {
    const Attachment* a = slot.attachment;
    if (!a || !a->sprite) continue;
    SDL_Color c = ToSdlColor(tint * slot.color);
    if (c.a == 0) continue;
    const Bone& bone = bones[size_t(slot.data->bone)];
    SDL_FPoint xy[4];
    for (int i = 0; i < 4; ++i) xy[i] = Apply(to_screen, bone.LocalToWorld(a->corners[i]));
    // The attachment's pixels at the size its quad has on the screen.
    SpriteBatch& batch = context.batch;
    // Edge lengths keep the size right under rotation: an edge of (3, 4) is 5 long, or 10 at an
    // output scale of 2.
    const Sprite::Region r = a->sprite->RegionFor(
        batch.renderer(), std::hypot(xy[1].x - xy[0].x, xy[1].y - xy[0].y) * batch.outputScaleX(),
        std::hypot(xy[3].x - xy[0].x, xy[3].y - xy[0].y) * batch.outputScaleY());
    if (!r.texture) continue;
    SDL_FPoint uv[4] = {{r.u0, r.v1}, {r.u1, r.v1}, {r.u1, r.v0}, {r.u0, r.v0}};
    batch.Quad(r.texture, xy, uv, c);
  }
}

}  // namespace eng
