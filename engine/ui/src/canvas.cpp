/*
 * Keeps the enabled canvases in a per-process registry, places overlay root canvases over the
 * screen and runs their layout. OnEnable and OnDisable add and remove a canvas; drawOrder filters
 * that list down to live roots and sorts it. UpdateLayout places the canvas first, since the
 * rectangles and the pixel scale it hands to the layout depend on that placement. The view matrix,
 * pixel scale and screen-to-world conversion each have a world-space branch that goes through a
 * camera and a plain screen-pixel branch.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "layout_pass.h"
#include "ui_drawing.h"

namespace eng {
namespace {

struct Registry {
  std::vector<Canvas*> enabled;
  std::vector<Canvas*> order;
  uint32_t next_serial = 1;
};

Registry& R() { return ProcessState::Get<Registry>(); }

Vec2 ScreenSize() { return {float(Screen::width()), float(Screen::height())}; }

// World-space canvases come first and so lie beneath the others; equal sorting orders fall back to
// the creation serial, which keeps the order the same from frame to frame.
bool Before(const Canvas* a, const Canvas* b) {
  bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
  if (aw != bw) return aw;
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
  return a->creationSerial() < b->creationSerial();
}

}  // namespace

Canvas::Canvas() : serial_(R().next_serial++) {}

void Canvas::OnEnable() {
  R().enabled.push_back(this);
  rectTransform();
  ui_internal::EnsureDrawing();
}

void Canvas::OnDisable() { std::erase(R().enabled, this); }

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled())
      return false;
  return true;
}

// The walk goes on to the top of the hierarchy, so the outermost enabled canvas wins; with none
// above, the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
  return const_cast<Canvas*>(root);
}

Camera* Canvas::eventCamera() const {
  if (renderMode != RenderMode::WorldSpace) return nullptr;
  if (Camera* c = worldCamera.get(); c && c->isActiveAndEnabled()) return c;
  return Camera::main();
}

Transform::Matrix Canvas::ViewMatrix() const {
  if (renderMode == RenderMode::WorldSpace) {
    Camera* camera = eventCamera();
    // The zero matrix has no area, so pixelScale falls back to 1 when there is no camera.
    if (!camera) return {0, 0, 0, 0, 0, 0, 0};
    return camera->ViewMatrix(float(Screen::width()), float(Screen::height()));
  }
  // Flips y, as screen points count up from the bottom and drawing pixels down from the top: y = 0
  // lands on the screen height.
  return {1, 0, 0, -1, 0, float(Screen::height()), 0};
}

float Canvas::pixelScale() const {
  if (renderMode != RenderMode::WorldSpace) return scaleFactor > 0 ? scaleFactor : 1.f;
  Transform::Matrix m = Concat(ViewMatrix(), transform().worldMatrix());
  // The root of the determinant is the mean scale of both axes, whatever the rotation. A k of 3
  // has log2 1.585, which rounds to 1.5 and gives about 2.83.
  float k = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  if (!(k > 0) || !std::isfinite(k)) return 1;
  // In steps of a quarter octave, so that a zooming camera does not rasterise every size.
  return std::exp2(std::round(std::log2(k) * 4) / 4);
}

bool Canvas::ScreenToWorld(Vec2 screen, Vec3* world) const {
  if (renderMode != RenderMode::WorldSpace) {
    *world = {screen.x, screen.y, transform().position().z};
    return true;
  }
  Camera* camera = eventCamera();
  if (!camera) return false;
  Vec3 p = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  *world = {p.x, p.y, transform().position().z};
  return true;
}

void Canvas::PlaceOnScreen() {
  // Setting the rectangle refreshes it, which asks for the placement again.
  if (placing_ || renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
  placing_ = true;
  RectTransform* rt = rectTransform();
  Vec2 screen = ScreenSize();
  if (auto* scaler = GetComponent<CanvasScaler>(); IsLive(scaler))
    scaleFactor = scaler->ScaleFor(screen);
  float s = scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1.f;
  // The canvas covers the screen: its world space is the screen in pixels.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->set_pivot({0.5f, 0.5f});
  // With a 1920 pixel wide screen and s = 2 the rectangle is 960 units wide, and the scale set
  // below brings it back to 1920.
  rt->set_sizeDelta(screen / s);
  Transform& t = transform();
  Vec3 parent_scale = t.parent() ? t.parent()->lossyScale() : Vec3{1, 1, 1};
  // Divides out the parent's scale so that the world scale comes to s; a zero parent scale is left
  // out of the division.
  auto over = [](float a, float b) { return b != 0 ? a / b : a; };
  Vec3 scale{over(s, parent_scale.x), over(s, parent_scale.y), 1};
  if (!(t.localScale() == scale)) t.SetLocalScale(scale);
  if (t.rotation() != 0) t.SetRotation(0);
  Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, t.position().z};
  if (!(t.position() == centre)) t.SetPosition(centre);
  placing_ = false;
}

void Canvas::UpdateLayout() {
  PlaceOnScreen();
  RectTransform* rt = rectTransform();
  if (ui_internal::RefreshRects(*rt)) {
    ui_internal::RebuildLayout(*rt, pixelScale());
    ui_internal::RefreshRects(*rt);  // the new rectangles are the new baseline
  }
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : drawOrder()) c->UpdateLayout();
}

// The returned list is shared: the next call clears and refills it.
const std::vector<Canvas*>& Canvas::drawOrder() {
  Registry& r = R();
  r.order.clear();
  for (Canvas* c : r.enabled)
    if (!c->destroyed() && c->isRootCanvas()) r.order.push_back(c);
  for (size_t i = 1; i < r.order.size(); ++i)
    for (size_t j = i; j > 0 && Before(r.order[j], r.order[j - 1]); --j)
      std::swap(r.order[j], r.order[j - 1]);
  return r.order;
}

}  // namespace eng
