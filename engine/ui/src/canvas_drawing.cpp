#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "ui_drawing.h"

namespace eng::ui_internal {
namespace {

// Hooks the canvases into whichever window is open, and lets go of it at shutdown.
class UiSystem final : public EngineSystem {
 public:
  void Attach() {
    Window* w = Window::Get();
    if (!w || w == window_) return;
    window_ = w;
    drawer_ = w->AddDrawer(DrawCanvases);
    SceneRenderer::SetLateCameraDrawer(&DrawCanvasesOfCamera);
  }
  void FrameStart() override { Attach(); }
  void BeforeDraw() override { PrepareCanvases(); }
  void Shutdown() override {
    Window* w = Window::Get();
    if (w && w == window_) {
      w->RemoveDrawer(drawer_);
      SceneRenderer::SetLateCameraDrawer(nullptr);
      if (white_ && white_renderer_ == w->madeRenderer()) SDL_DestroyTexture(white_);
    }
    // Otherwise the renderer went first and took its textures with it.
    white_ = nullptr;
    white_renderer_ = nullptr;
    window_ = nullptr;
  }

  bool added = false;
  SDL_Texture* white_ = nullptr;
  SDL_Renderer* white_renderer_ = nullptr;

 private:
  Window* window_ = nullptr;
  int drawer_ = 0;
};

UiSystem& System() { return ProcessState::Get<UiSystem>(); }

struct Clip {
  SDL_Rect rect;
  bool on;
};

void ApplyClip(SpriteBatch& batch, const Clip& clip) {
  batch.Flush();
  SDL_RenderSetClipRect(batch.renderer(), clip.on ? &clip.rect : nullptr);
}

// The mask's rectangle on screen, as whole pixels around it.
SDL_Rect ScreenBox(const RectTransform& rt, const Transform::Matrix& view) {
  Vec3 corners[4];
  rt.GetWorldCorners(corners);
  float lo_x = 1e9f, lo_y = 1e9f, hi_x = -1e9f, hi_y = -1e9f;
  for (const Vec3& c : corners) {
    float x = view.a * c.x + view.c * c.y + view.tx, y = view.b * c.x + view.d * c.y + view.ty;
    lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x);
    lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
  }
  int x0 = int(std::floor(lo_x + 0.5f)), y0 = int(std::floor(lo_y + 0.5f));
  int x1 = int(std::floor(hi_x + 0.5f)), y1 = int(std::floor(hi_y + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Layout and text shaping for every node the drawing may reach, drawn frame or not.
void PrepareNode(RectTransform& node, const RectTransform* parent, float pixel_scale) {
  node.RefreshWithParent(parent);
  if (Graphic* g = node.parts().graphic; IsLive(g))
    World::Guard("UI layout", [&] { g->PrepareDraw(pixel_scale); });
  for (Transform* t : node.transform().children()) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->destroyed()) continue;
    if (auto* child = go->GetComponent<RectTransform>()) PrepareNode(*child, &node, pixel_scale);
  }
}

void DrawGraphic(Graphic* g, UiDrawContext& context) {
  if (IsLive(g)) World::Guard("UI draw", [&] { g->Draw(context); });
}

void DrawNode(RectTransform& node, const RectTransform* parent, UiDrawContext& context,
              const Clip& clip) {
  node.RefreshWithParent(parent);
  const RectTransform::Parts& p = node.parts();
  float alpha = context.alpha;
  if (CanvasGroup* g = p.group; IsLive(g))
    context.alpha = g->ignoreParentGroups ? g->alpha : context.alpha * g->alpha;

  const Clip* inner = &clip;
  Clip masked;
  Mask* mask = p.mask;
  bool masking = IsLive(mask);
  if (masking) {
    if (mask->showMaskGraphic) DrawGraphic(p.graphic, context);
    masked = {ScreenBox(node, context.view), true};
    if (clip.on && !SDL_IntersectRect(&clip.rect, &masked.rect, &masked.rect)) masked.rect = {};
    inner = &masked;
    ApplyClip(context.batch, masked);
  } else {
    DrawGraphic(p.graphic, context);
  }
  if (!masking || (masked.rect.w > 0 && masked.rect.h > 0))
    for (Transform* t : node.transform().children()) {
      GameObject* go = t->gameObject();
      if (!go->activeInHierarchy() || go->destroyed()) continue;  // going at the frame's end
      if (auto* child = go->GetComponent<RectTransform>()) DrawNode(*child, &node, context, *inner);
    }
  if (masking) ApplyClip(context.batch, clip);
  context.alpha = alpha;
}

}  // namespace

void EnsureDrawing() {
  UiSystem& s = System();
  if (!s.added) {
    Engine::AddSystem(&s);
    s.added = true;
  }
  s.Attach();
}

SDL_Texture* WhiteTexture(SDL_Renderer* renderer) {
  UiSystem& s = System();
  if (s.white_ && s.white_renderer_ == renderer) return s.white_;
  // Not a single pixel: the software renderer drops a clipped copy scaled up from one pixel.
  constexpr int kSide = 16;
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
  if (!t) return nullptr;
  Uint32 white[kSide * kSide];
  for (Uint32& p : white) p = 0xFFFFFFFF;
  SDL_UpdateTexture(t, nullptr, white, kSide * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  s.white_ = t;
  s.white_renderer_ = renderer;
  return t;
}

void PrepareCanvases() {
  for (Canvas* c : Canvas::drawOrder()) {
    c->UpdateLayout();
    RectTransform* root = c->rectTransform();
    PrepareNode(*root, root->parentRect(), c->pixelScale());
  }
}

void DrawCanvas(Canvas& canvas, SpriteBatch& batch) {
  canvas.UpdateLayout();
  RectTransform* root = canvas.rectTransform();
  UiDrawContext context{batch, canvas.ViewMatrix(), 1, canvas.pixelScale()};
  DrawNode(*root, root->parentRect(), context, Clip{{0, 0, 0, 0}, false});
}

namespace {

// A world-space canvas of a camera that draws over the interface is drawn with that camera's
// pass, on top of its sprites, instead of with the other canvases.
bool DrawnWith(const Canvas& canvas, const Camera* camera) {
  if (canvas.renderMode != RenderMode::WorldSpace) return camera == nullptr;
  const Camera* own = canvas.worldCamera.get();
  bool late = own && own->drawOverInterface;
  return camera ? late && own == camera : !late;
}

void DrawCanvasesOf(const Camera* camera) {
  Window* w = Window::Get();
  if (!w) return;
  const std::vector<Canvas*>& canvases = Canvas::drawOrder();
  if (canvases.empty()) return;
  SpriteBatch& batch = SceneRenderer::batch();
  batch.Begin(w->renderer(), float(Screen::width()), float(Screen::height()));
  for (Canvas* c : canvases)
    if (DrawnWith(*c, camera)) DrawCanvas(*c, batch);
  batch.Flush();
  SDL_RenderSetClipRect(w->renderer(), nullptr);
}

}  // namespace

void DrawCanvases() { DrawCanvasesOf(nullptr); }

void DrawCanvasesOfCamera(const Camera& camera) { DrawCanvasesOf(&camera); }

}  // namespace eng::ui_internal
