#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/render_order.h"
#include "engine/render/renderer.h"

namespace eng::SceneRenderer {
namespace {

struct Item {
  uint64_t key;
  Renderer* renderer;
};

struct State {
  SpriteBatch batch;
  std::vector<Item> items;
  std::vector<Camera*> cameras;
  std::vector<Color> tints;
  Stats stats;
  void (*late_drawer)(const Camera&) = nullptr;
};

State& S() { return ProcessState::Get<State>(); }

// Objects destroyed this frame are still alive until its end, but no longer shown.
bool Drawable(const Renderer* r) {
  if (!r->isActiveAndEnabled() || r->destroyed()) return false;
  for (const Transform* t = &r->transform(); t; t = t->parent())
    if (t->gameObject()->destroyed()) return false;
  return true;
}

void Clear(SDL_Renderer* renderer, Color c) {
  SDL_Color b = ToSdlColor(c);
  SDL_SetRenderDrawColor(renderer, b.r, b.g, b.b, 255);
  SDL_RenderClear(renderer);
}

// Cameras by depth; creation order (the order of allCameras) breaks ties.
void SortCameras(std::vector<Camera*>& cameras) {
  for (size_t i = 1; i < cameras.size(); ++i)
    for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
      std::swap(cameras[j], cameras[j - 1]);
}

void DrawCamera(Camera& camera, int width, int height) {
  State& s = S();
  SpriteBatch& batch = s.batch;
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    batch.Flush();
    Clear(batch.renderer(), camera.backgroundColor);
  }
  DrawContext context{batch, camera.ViewMatrix(float(width), float(height)), Color::White()};
  for (const Item& item : s.items) {
    Renderer* r = item.renderer;
    if (!(camera.cullingMask >> (r->gameObject()->layer() & 31) & 1u)) continue;
    size_t layer = size_t(item.key >> 48);
    context.tint = layer < s.tints.size() ? s.tints[layer] : Color::White();
    if (r->material) context.tint = context.tint * r->material->color;
    World::Guard("Render", [&] { r->Draw(context); });
  }
  batch.Flush();
}

}  // namespace

SpriteBatch& batch() { return S().batch; }
const Stats& lastFrame() { return S().stats; }

void Draw(SDL_Renderer* renderer, int width, int height, Color clear) {
  State& s = S();
  s.cameras = Camera::allCameras();
  SortCameras(s.cameras);
  if (s.cameras.empty() || s.cameras.front()->clearFlags != CameraClearFlags::SolidColor)
    Clear(renderer, clear);

  s.items.clear();
  for (Renderer* r : Renderer::all())
    if (Drawable(r)) s.items.push_back({RenderOrder::KeyOf(*r), r});
  std::sort(s.items.begin(), s.items.end(),
            [](const Item& a, const Item& b) { return a.key < b.key; });
  Lights::LayerTints(s.tints);

  SpriteBatch& batch = s.batch;
  batch.Begin(renderer, float(width), float(height));
  for (Camera* camera : s.cameras)
    if (!camera->drawOverInterface) DrawCamera(*camera, width, height);
  s.stats = {int(s.cameras.size()), int(s.items.size()), batch.quads(), batch.drawCalls()};
}

void DrawOverInterface(SDL_Renderer* renderer, int width, int height) {
  State& s = S();
  bool begun = false;
  for (Camera* camera : s.cameras) {
    if (!camera->drawOverInterface) continue;
    if (!begun) s.batch.Begin(renderer, float(width), float(height));
    begun = true;
    DrawCamera(*camera, width, height);
    if (s.late_drawer) {
      s.late_drawer(*camera);
      s.batch.Begin(renderer, float(width), float(height));
    }
  }
}

void SetLateCameraDrawer(void (*drawer)(const Camera& camera)) { S().late_drawer = drawer; }

}  // namespace eng::SceneRenderer
