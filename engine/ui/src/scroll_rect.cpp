/*
 * Scrolls content by changing its anchored position. A drag records where pointer and content
 * started and places the content from there; LateUpdate measures the speed during the drag, then
 * coasts or springs back after it and reports movement. View and content bounds are both kept in
 * the view's local space. CalculateOffset works on the stored bounds, so UpdateBounds must run
 * after whatever moves or resizes the content.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a drag past the end shows: less and less of it the further it goes.
float RubberDelta(float over, float view_size) {
  // A view without size would otherwise cause a division by zero.
  if (!(view_size > 0)) return 0;
  // The result keeps the sign of `over` and stays below the view size: 100 past the end of a view
  // of 100 shows as about 35.5.
  return (1 - 1 / (std::fabs(over) * 0.55f / view_size + 1)) * view_size * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target`, `seconds` to get there roughly.
float SmoothDamp(float current, float target, float& speed, float seconds, float dt) {
  seconds = std::max(0.0001f, seconds);
  float omega = 2 / seconds, x = omega * dt;
  // Approximates exp(-x), which stays stable for long frames.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step has reached or passed the target from either side; it then stops there
  // instead of swinging back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return rectTransform();
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = View();
  RectTransform* c = content.get();
  Rect vr = view->rect();
  view_bounds_ = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
  // Equal bounds make the offset zero, so nothing is pulled back when there is no content.
  if (!c) {
    content_bounds_ = view_bounds_;
    return;
  }
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec3& w : corners) {
    // Going through world space takes the content's own scale and rotation into account; the
    // bounds are the box around the four converted corners.
    Vec2 p = view->WorldToLocal(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view counts as the view's size, grown about its pivot.
  Vec2 pivot = c->pivot();
  // With a view 100 high, content 60 high and pivot y at 1, the missing 40 is added below and the
  // top edge stays.
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(view_bounds_.size(), axis) - (At(hi, axis) - At(lo, axis));
    if (excess > 0) {
      At(lo, axis) -= excess * At(pivot, axis);
      At(hi, axis) += excess * (1 - At(pivot, axis));
    }
  }
  content_bounds_ = {lo, hi};
}

// Gives the correction that closes a gap left after moving by `delta`. For a view of 0 to 100 and
// content of -50 to 150, a delta of 70 puts the left edge at 20, so the offset is -20. An axis
// that does not scroll gets zero.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 lo = content_bounds_.min + delta, hi = content_bounds_.max + delta;
  if (horizontal) {
    if (lo.x > view_bounds_.min.x)
      offset.x = view_bounds_.min.x - lo.x;
    else if (hi.x < view_bounds_.max.x)
      offset.x = view_bounds_.max.x - hi.x;
  }
  if (vertical) {
    if (hi.y < view_bounds_.max.y)
      offset.y = view_bounds_.max.y - hi.y;
    else if (lo.y > view_bounds_.min.y)
      offset.y = view_bounds_.min.y - lo.y;
  }
  return offset;
}

bool ScrollRect::LocalPoint(const PointerEventData& event, Vec2* local) const {
  Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  if (!canvas) return false;
  Vec3 world;
  if (!canvas->rootCanvas()->ScreenToWorld(event.position, &world)) return false;
  *local = View()->WorldToLocal(world);
  return true;
}

// An axis that is switched off keeps its current position. The bounds are renewed after a move so
// that they match it.
void ScrollRect::SetContentPosition(Vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (!(position == now)) {
    c->set_anchoredPosition(position);
    UpdateBounds();
  }
}

// Pressing stops content that is still coasting, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& event) {
  if (!IsActive() || !content) return;
  UpdateBounds();
  // If the pointer cannot be converted, dragging_ stays false and the later drag and end events
  // are ignored.
  if (!LocalPoint(event, &pointer_start_)) return;
  content_start_ = content->anchoredPosition();
  dragging_ = true;
  World::Guard("ScrollRect.onBeginDrag", [&] { onBeginDrag.Emit(event); });
}

void ScrollRect::OnDrag(PointerEventData& event) {
  if (!dragging_ || !IsActive() || !content) return;
  Vec2 local;
  if (!LocalPoint(event, &local)) return;
  UpdateBounds();
  // Placed from the start point rather than by adding steps, so a pointer that went past the end
  // must come back the same distance before clamped content moves again.
  Vec2 position = content_start_ + (local - pointer_start_);
  Vec2 offset = CalculateOffset(position - content->anchoredPosition());
  // This alone pins the content to the edge. In Elastic mode a reduced overshoot is then put back:
  // 100 too far in a view of 100 is corrected by -100 and given back about 35.5.
  position += offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view_bounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view_bounds_.size().y);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
  if (!dragging_) return;
  dragging_ = false;
  World::Guard("ScrollRect.onEndDrag", [&] { onEndDrag.Emit(event); });
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  // Forgetting the previous position keeps a move made while disabled from being reported as a
  // scroll or measured as speed.
  have_previous_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset({0, 0});
  if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      // The spring takes over from inertia on an axis that is past its end and starts with the
      // speed the content already has.
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis),
                                        v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // The power makes the slowdown independent of frame rate: a rate of 0.25 halves the speed
        // in half a second, in one step or several. Speeds below 1 are cut to zero so that
        // coasting ends.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    // Coasting may have carried the planned position past an edge, so the correction is computed
    // for that move before it is applied.
    if (movementType == MovementType::Clamped)
      position += CalculateOffset(position - c->anchoredPosition());
    SetContentPosition(position);
  }
  Vec2 now = c->anchoredPosition();
  if (dragging_ && inertia && have_previous_ && dt > 0) {
    Vec2 measured = (now - previous_position_) / dt;
    // Smooths the measured speed: a frame of 0.02 seconds contributes a fifth of the new value,
    // and one of 0.1 or longer replaces the old speed.
    float t = mathf::Clamp01(dt * 10);
    velocity_ = velocity_ + (measured - velocity_) * t;
  }
  // Compares with the last frame, so moves made by other code are reported too.
  if (have_previous_ && !(now == previous_position_)) {
    Vec2 normalized = normalizedPosition();
    World::Guard("ScrollRect.onValueChanged", [&] { onValueChanged.Emit(normalized); });
  }
  previous_position_ = now;
  have_previous_ = true;
}

float ScrollRect::Normalized(int axis) {
  UpdateBounds();
  float content_size = At(content_bounds_.size(), axis), view_size = At(view_bounds_.size(), axis);
  float view_min = At(view_bounds_.min, axis), content_min = At(content_bounds_.min, axis);
  // Content that fits has nothing to scroll and would divide by zero, so the answer is 0 or 1.
  // Otherwise content from -50 to 150 in a view of 0 to 100 gives 50 / 100 = 0.5.
  if (content_size <= view_size + 1e-4f) return view_min > content_min ? 1.f : 0.f;
  return (view_min - content_min) / (content_size - view_size);
}

void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  // The layout is updated first so that the content's size is current when the hidden length is
  // measured.
  if (Canvas* canvas = gameObject()->GetComponentInParent<Canvas>())
    canvas->rootCanvas()->UpdateLayout();
  UpdateBounds();
  float hidden = At(content_bounds_.size(), axis) - At(view_bounds_.size(), axis);
  // With 100 hidden and the view starting at 0, a value of 0.25 puts the content's lower edge at
  // -25; from -50 that is a move of +25.
  float target_min = At(view_bounds_.min, axis) - value * hidden;
  Vec2 position = c->anchoredPosition();
  float moved = target_min - At(content_bounds_.min, axis);
  if (std::fabs(moved) <= 0.01f) return;
  At(position, axis) += moved;
  c->set_anchoredPosition(position);
  // Stops coasting on this axis, which would otherwise carry the content away from the position
  // just set.
  At(velocity_, axis) = 0;
  UpdateBounds();
}

Vec2 ScrollRect::normalizedPosition() { return {Normalized(0), Normalized(1)}; }
float ScrollRect::horizontalNormalizedPosition() { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() { return Normalized(1); }
void ScrollRect::set_normalizedPosition(Vec2 p) {
  SetNormalized(p.x, 0);
  SetNormalized(p.y, 1);
}
void ScrollRect::set_horizontalNormalizedPosition(float p) { SetNormalized(p, 0); }
void ScrollRect::set_verticalNormalizedPosition(float p) { SetNormalized(p, 1); }

}  // namespace eng
