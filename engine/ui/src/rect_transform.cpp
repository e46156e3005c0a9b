/*
 * Resolves anchors, pivot, size delta and anchored position into a local rectangle and a transform
 * position. Setters mark the rectangle dirty and refresh it, and readers refresh before they
 * answer, with ancestors brought up to date first. A rectangle takes a new serial when it changes,
 * and children compare that serial to see whether they must recompute. A position set directly on
 * the transform is noticed and folded back into the anchored position.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"

namespace eng {
namespace {

struct Serials {
  uint32_t last = 0;  // rectangles' serials, unique across all of them
};

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The setters ignore values that fail this test, so a NaN or infinity does not spread into the
// children's rectangles.
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

template <class T>
void Take(Component* c, T*& slot) {
  // The first matching component wins, and the cast lets derived types match too.
  if (!slot)
    if (auto* t = dynamic_cast<T*>(c)) slot = t;
}

}  // namespace

// The transform follows at once, so that reading it right after a change sees the change.
void RectTransform::Changed() {
  dirty_ = true;
  Refresh();
}

void RectTransform::set_anchorMin(Vec2 v) {
  if (!Finite(v) || v == anchor_min_) return;
  anchor_min_ = v;
  Changed();
}

void RectTransform::set_anchorMax(Vec2 v) {
  if (!Finite(v) || v == anchor_max_) return;
  anchor_max_ = v;
  Changed();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  set_anchorMin(min);
  set_anchorMax(max);
}

void RectTransform::set_pivot(Vec2 v) {
  if (!Finite(v) || v == pivot_) return;
  pivot_ = v;
  Changed();
}

Vec2 RectTransform::anchoredPosition() const {
  SyncOutsideMove();
  return anchored_;
}

void RectTransform::set_anchoredPosition(Vec2 v) {
  // An outside move is taken in before the new value is stored; otherwise the refresh would add
  // that move on top of it.
  SyncOutsideMove();
  if (!Finite(v) || v == anchored_) return;
  anchored_ = v;
  Changed();
}

void RectTransform::set_sizeDelta(Vec2 v) {
  if (!Finite(v) || v == size_delta_) return;
  size_delta_ = v;
  Changed();
}

// Distance of the lower left corner from the lower left anchor: an anchored position of 10 with
// size delta 100 and pivot 0.5 gives -40.
Vec2 RectTransform::offsetMin() const {
  Vec2 p = anchoredPosition();
  return p - Mul(size_delta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
  Vec2 p = anchoredPosition();
  return p + Mul(size_delta_, Vec2{1, 1} - pivot_);
}

// Moves the lower left corner and keeps the opposite one. With pivot 0.5, size delta 100 and
// position 0, changing the offset from -50 to -30 gives size delta 80 and position 10, so the
// upper offset is still 50.
void RectTransform::set_offsetMin(Vec2 v) {
  Vec2 offset = v - offsetMin();
  set_sizeDelta(size_delta_ - offset);
  set_anchoredPosition(anchoredPosition() + Mul(offset, Vec2{1, 1} - pivot_));
}

void RectTransform::set_offsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  set_sizeDelta(size_delta_ + offset);
  set_anchoredPosition(anchoredPosition() + Mul(offset, pivot_));
}

void RectTransform::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  set_sizeDelta({0, 0});
  set_anchoredPosition({0, 0});
}

Vec3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(Vec3 s) { transform().SetLocalScale(s); }
float RectTransform::localRotation() const { return transform().localRotation(); }
void RectTransform::SetLocalRotation(float degrees) { transform().SetLocalRotation(degrees); }

Rect RectTransform::rect() const {
  Refresh();
  return rect_;
}

Vec2 RectTransform::size() const {
  Rect r = rect();
  return {r.width, r.height};
}

// Corners run from the lower left through the upper left and upper right to the lower right.
void RectTransform::GetLocalCorners(Vec3 c[4]) const {
  Rect r = rect();
  c[0] = {r.x, r.y, 0};
  c[1] = {r.x, r.y + r.height, 0};
  c[2] = {r.x + r.width, r.y + r.height, 0};
  c[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(Vec3 c[4]) const {
  GetLocalCorners(c);
  for (int i = 0; i < 4; ++i) c[i] = transform().TransformPoint(c[i]);
}

Vec2 RectTransform::WorldToLocal(Vec3 world) const {
  Refresh();
  return transform().InverseTransformPoint(world).xy();
}

// rect_ can be read directly because WorldToLocal has just refreshed it. Edges count as inside.
bool RectTransform::ContainsWorldPoint(Vec3 world) const {
  Vec2 p = WorldToLocal(world);
  const Rect& r = rect_;
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const RectTransform* parent = parentRect();
  Vec2 parent_size = parent ? parent->size() : Vec2{};
  Vec2 d = size_delta_;
  if (axis == RectAxis::Horizontal)
    d.x = size - parent_size.x * (anchor_max_.x - anchor_min_.x);
  else
    d.y = size - parent_size.y * (anchor_max_.y - anchor_min_.y);
  set_sizeDelta(d);
}

// Both anchors collapse onto the chosen edge, so the size delta becomes the size itself. At the
// far edges inward is negative: Top with inset 10, size 40 and pivot 0.5 puts the pivot at -10 -
// 20 = -30.
void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
  bool far = edge == RectEdge::Right || edge == RectEdge::Top;
  float anchor = far ? 1.f : 0.f;
  Vec2 amin = anchor_min_, amax = anchor_max_, d = size_delta_, p = anchoredPosition();
  if (horizontal) {
    amin.x = amax.x = anchor;
    d.x = size;
    p.x = far ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
  } else {
    amin.y = amax.y = anchor;
    d.y = size;
    p.y = far ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
  }
  SetAnchors(amin, amax);
  set_sizeDelta(d);
  set_anchoredPosition(p);
}

// Looks the component up again only when the parent or the revision differs from the last call.
RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  if (parent != seen_parent_ || seen_parent_revision_ != revision()) {
    seen_parent_ = parent;
    seen_parent_revision_ = revision();
    parent_rect_ = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
  }
  return parent_rect_.get();
}

// written_ holds the position last stored by this class, so a difference is someone else's move.
// If 50 was written and 60 is found, the anchored position grows by 10.
void RectTransform::SyncOutsideMove() const {
  Vec3 local = transform().localPosition();
  if (local.x == written_.x && local.y == written_.y) return;
  anchored_ += Vec2{local.x - written_.x, local.y - written_.y};
  written_ = local.xy();
  dirty_ = true;
}

// Climbs to the topmost rectangle first, where a live canvas places itself, and then computes
// downwards.
void RectTransform::Refresh() const {
  const RectTransform* parent = parentRect();
  if (parent)
    parent->Refresh();
  else if (Canvas* c = parts().canvas; IsLive(c))
    c->PlaceOnScreen();
  RefreshWithParent(parent);
}

// Does not refresh the parent; the caller must have done so, or the rectangle is built on old
// values.
void RectTransform::RefreshWithParent(const RectTransform* parent) const {
  SyncOutsideMove();
  uint32_t parent_serial = parent ? parent->serial_ : 0;
  if (!dirty_ && parent == last_parent_ && parent_serial == parent_serial_) return;
  Rect pr = parent ? parent->rect_ : Rect{};
  Vec2 lo{pr.x + anchor_min_.x * pr.width, pr.y + anchor_min_.y * pr.height};
  Vec2 hi{pr.x + anchor_max_.x * pr.width, pr.y + anchor_max_.y * pr.height};
  Vec2 size = hi - lo + size_delta_;
  Vec2 position = lo + Mul(hi - lo, pivot_) + anchored_;
  Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  // A pure move keeps the serial, so children, whose positions are relative, are not recomputed.
  // Serial 0 stands for no parent and forces a first serial even if the result equals the initial
  // rectangle.
  if (!(r == rect_) || serial_ == 0) {
    rect_ = r;
    serial_ = ++ProcessState::Get<Serials>().last;
  }
  Vec3 local = transform().localPosition();
  if (position.x != local.x || position.y != local.y)
    transform().SetLocalPosition({position.x, position.y, local.z});
  // Read back from the transform, so that a difference between the requested and the stored value
  // is not later taken for an outside move.
  written_ = transform().localPosition().xy();
  last_parent_ = parent;
  parent_serial_ = parent_serial;
  dirty_ = false;
}

// Scans the components again when the revision has changed. The slots are raw pointers, and a
// missing component leaves its slot null, so callers test them with IsLive.
const RectTransform::Parts& RectTransform::parts() const {
  if (parts_revision_ == revision()) return parts_;
  parts_revision_ = revision();
  parts_ = {};
  for (const auto& c : gameObject()->components()) {
    if (c->destroyed()) continue;
    Take(c.get(), parts_.canvas);
    Take(c.get(), parts_.graphic);
    Take(c.get(), parts_.mask);
    Take(c.get(), parts_.group);
    Take(c.get(), parts_.layout);
    Take(c.get(), parts_.element);
    Take(c.get(), parts_.fitter);
    Take(c.get(), parts_.raycaster);
    Take(c.get(), parts_.outline);
  }
  return parts_;
}

}  // namespace eng
