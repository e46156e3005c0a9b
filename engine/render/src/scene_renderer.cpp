#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/render_order.h"
#include "engine/render/renderer.h"
#include "layer_pictures.h"

namespace eng::SceneRenderer {
namespace {

using render_internal::LayerPicture;
using render_internal::LayerPictures;

// A run of steady renderers is kept as a picture once its drawing covers this share of the
// screen: laying the picture costs about one copy of the screen.
constexpr double kShareWorthKeeping = 0.25;
// A renderer is steady once it has drawn the same for this many frames: one animated by a
// few frames a picture (a spinning coin) is left out of runs, so that they keep their shape.
constexpr int kSteadyFrames = 4;

struct Item {
  uint64_t key;
  Renderer* renderer;
  Color light;         // of its layer's lights
  Color own_tint;      // its material's colour
  uint64_t signature;  // what it draws but for the lights; 0: unknown
  uint32_t lit;        // the light as drawn, in bytes
  int same;            // frames it has drawn the same for, but for the lights
  bool steady;
};

// A colour as drawn: one that drifts by less than a level leaves the drawing as it was.
uint32_t Bytes(Color c) {
  SDL_Color b = ToSdlColor(c);
  return uint32_t(b.r) << 24 | uint32_t(b.g) << 16 | uint32_t(b.b) << 8 | b.a;
}

// Frees the pictures when the engine shuts down. It is moved to the end of the engine's
// systems whenever a picture gets a texture, so it runs before the window's shutdown.
struct ReleaseAtShutdown final : EngineSystem {
  void Shutdown() override;
};

struct State {
  SpriteBatch batch;
  std::vector<Item> items, previous;  // this frame's and the last one's, by key
  std::vector<Camera*> cameras;
  std::vector<Color> tints;
  Stats stats;
  void (*late_drawer)(const Camera&) = nullptr;
  bool keep_pictures = true;
  bool keeping = false;  // this drawing may use and make pictures
  LayerPictures pictures;
  ReleaseAtShutdown release;
};

State& S() { return ProcessState::Get<State>(); }

void ReleaseAtShutdown::Shutdown() { S().pictures.Release(); }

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

// This frame's renderers in draw order, each marked steady when it has drawn the same for a few
// frames.
void Collect() {
  State& s = S();
  s.previous.swap(s.items);
  s.items.clear();
  for (Renderer* r : Renderer::all())
    if (Drawable(r)) s.items.push_back({RenderOrder::KeyOf(*r), r, {}, {}, 0, 0, 0, false});
  std::sort(s.items.begin(), s.items.end(),
            [](const Item& a, const Item& b) { return a.key < b.key; });
  Lights::LayerTints(s.tints);
  auto before = s.previous.begin();
  for (Item& item : s.items) {
    size_t layer = size_t(item.key >> 48);
    item.light = layer < s.tints.size() ? s.tints[layer] : Color::White();
    item.lit = Bytes(item.light);
    item.own_tint = item.renderer->material ? item.renderer->material->color : Color::White();
    if (uint64_t own = item.renderer->DrawSignature())
      item.signature = MixSignature(own, uint64_t(Bytes(item.own_tint))) | 1;
    while (before != s.previous.end() && before->key < item.key) ++before;
    const bool same = item.signature != 0 && before != s.previous.end() &&
                      before->key == item.key && before->renderer == item.renderer &&
                      before->signature == item.signature;
    item.same = same ? std::min(before->same + 1, kSteadyFrames) : 0;
    item.steady = item.same >= kSteadyFrames;
  }
}

bool Shows(const Camera& camera, const Item& item) {
  return camera.cullingMask >> (item.renderer->gameObject()->layer() & 31) & 1u;
}

// One camera's drawing: its renderers in order, each run of steady ones from a kept picture
// where there is one for it.
class CameraPass {
 public:
  CameraPass(Camera& camera, int width, int height)
      : s_(S()),
        camera_(camera),
        width_(width),
        height_(height),
        context_{s_.batch, camera.ViewMatrix(float(width), float(height)), Color::White()},
        clear_pending_(camera.clearFlags == CameraClearFlags::SolidColor) {}

  void Run() {
    const std::vector<Item>& items = s_.items;
    for (size_t i = 0; i < items.size();) {
      if (!Shows(camera_, items[i])) {
        ++i;
      } else if (!s_.keeping || !items[i].steady) {
        Draw(items[i++]);
      } else {
        // One light over the whole run: a picture laid over others takes it when laid.
        size_t end = i + 1;
        while (end < items.size() && (!Shows(camera_, items[end]) ||
                                      (items[end].steady && items[end].lit == items[i].lit)))
          ++end;
        DrawRun(i, end);
        i = end;
      }
    }
    ClearIfPending();
    s_.batch.Flush();
  }

 private:
  void ClearIfPending() {
    if (!clear_pending_) return;
    s_.batch.Flush();
    Clear(s_.batch.renderer(), camera_.backgroundColor);
    clear_pending_ = false;
  }

  void Draw(const Item& item) {
    ClearIfPending();
    drew_ = true;
    context_.tint = item.light * item.own_tint;
    World::Guard("Render", [&] { item.renderer->Draw(context_); });
  }

  uint64_t SignatureOf(size_t first, size_t end, bool opaque) const {
    SpriteBatch& batch = s_.batch;
    uint64_t h = MixSignature(uint64_t(opaque), context_.view);
    h = MixSignature(h, uint64_t(width_) << 32 | uint64_t(height_));
    h = MixSignature(h, batch.outputScaleX());
    h = MixSignature(h, batch.outputScaleY());
    // A picture holding the camera's clear holds its light too: the clear is not lit.
    if (opaque)
      h = MixSignature(MixSignature(h, camera_.backgroundColor), uint64_t(s_.items[first].lit));
    for (size_t i = first; i < end; ++i)
      if (Shows(camera_, s_.items[i]))
        h = MixSignature(MixSignature(h, s_.items[i].key), s_.items[i].signature);
    return h | 1;
  }

  // The steady renderers [first, end): from their picture when it is up to date; drawn into
  // it when they have stayed the same since they were last drawn; otherwise straight on.
  void DrawRun(size_t first, size_t end) {
    const bool opaque = !drew_ && clear_pending_;
    const uint64_t signature = SignatureOf(first, end, opaque);
    const uint32_t serial = s_.items[first].renderer->creationSerial();
    const int64_t frame = Time::frameCount();
    SDL_Renderer* renderer = s_.batch.renderer();
    LayerPicture* picture = s_.pictures.Find(&camera_, serial);
    if (picture && picture->signature != signature && picture->worth &&
        picture->seen == signature && picture->seen_frame == frame - 1)
      Redraw(*picture, first, end, opaque, signature);
    if (picture && picture->signature == signature) {
      s_.batch.Flush();
      if (picture->opaque)
        clear_pending_ = false;
      else
        ClearIfPending();
      s_.pictures.Show(*picture, renderer, s_.items[first].light);
      ++s_.stats.pictures;
      picture->used_frame = frame;
      drew_ = true;
      return;
    }
    s_.batch.ResetCoverage();
    for (size_t i = first; i < end; ++i)
      if (Shows(camera_, s_.items[i])) Draw(s_.items[i]);
    const double share = s_.batch.coverage().area / (double(width_) * height_);
    const bool worth = share >= kShareWorthKeeping;
    if (!picture && worth) picture = s_.pictures.Take(&camera_, serial, frame);
    if (!picture) return;
    picture->seen = signature;
    picture->seen_frame = frame;
    picture->worth = worth;
  }

  void Redraw(LayerPicture& picture, size_t first, size_t end, bool opaque, uint64_t signature) {
    SpriteBatch& batch = s_.batch;
    SDL_Renderer* renderer = batch.renderer();
    batch.Flush();
    picture.opaque = opaque;
    if (!s_.pictures.BeginDrawing(picture, renderer, camera_.backgroundColor, batch.outputScaleX(),
                                  batch.outputScaleY())) {
      SDL_SetRenderTarget(renderer, nullptr);
      return;
    }
    Engine::RemoveSystem(&s_.release);
    Engine::AddSystem(&s_.release);
    batch.ResetCoverage();
    for (size_t i = first; i < end; ++i) {
      const Item& item = s_.items[i];
      if (!Shows(camera_, item)) continue;
      context_.tint = opaque ? item.light * item.own_tint : item.own_tint;
      World::Guard("Render", [&] { item.renderer->Draw(context_); });
    }
    batch.Flush();
    ++s_.stats.picturesDrawn;
    const SpriteBatch::Coverage& covered = batch.coverage();
    s_.pictures.EndDrawing(picture, renderer, covered.x0, covered.y0, covered.x1, covered.y1);
    batch.MapTexturesHere();
    picture.signature = signature;
  }

  State& s_;
  Camera& camera_;
  int width_, height_;
  DrawContext context_;
  bool clear_pending_;
  bool drew_ = false;  // something of this camera is on the screen
};

void DrawCamera(Camera& camera, int width, int height) { CameraPass(camera, width, height).Run(); }

}  // namespace

SpriteBatch& batch() { return S().batch; }
const Stats& lastFrame() { return S().stats; }

void Draw(SDL_Renderer* renderer, int width, int height, Color clear) {
  State& s = S();
  s.cameras = Camera::allCameras();
  SortCameras(s.cameras);
  if (s.cameras.empty() || s.cameras.front()->clearFlags != CameraClearFlags::SolidColor)
    Clear(renderer, clear);
  Collect();
  // A drawing onto a texture of its own (a capture) neither uses nor makes pictures.
  s.keeping = s.keep_pictures && !SDL_GetRenderTarget(renderer);

  SpriteBatch& batch = s.batch;
  batch.Begin(renderer, float(width), float(height));
  s.stats = {};
  for (Camera* camera : s.cameras)
    if (!camera->drawOverInterface) DrawCamera(*camera, width, height);
  s.stats.cameras = int(s.cameras.size());
  s.stats.renderers = int(s.items.size());
  s.stats.quads = batch.quads();
  s.stats.drawCalls = batch.drawCalls();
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

void SetKeepsPictures(bool keep) {
  State& s = S();
  s.keep_pictures = keep;
  if (!keep) s.pictures.Release();
}

}  // namespace eng::SceneRenderer
