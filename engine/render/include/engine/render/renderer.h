// The base of everything a camera draws in the scene: its sorting layer and order, a shared
// material, and its box in the world. Renderers draw by (sorting layer, order in layer), and
// renderers that tie draw in the order they were created.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/geometry.h"
#include "engine/render/material.h"

namespace eng {

class SpriteBatch;

// What a renderer draws with.
struct DrawContext {
  SpriteBatch& batch;
  Transform::Matrix view;  // world units to screen pixels (y down)
  Color tint;              // the lights of the renderer's layer times its material's colour
};

// Channels clamped to 0..1 and scaled to bytes.
SDL_Color ToSdlColor(Color c);

// Folds `value` into the signature `h` (see Renderer::DrawSignature).
inline uint64_t MixSignature(uint64_t h, uint64_t value) {
  h ^= value + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}
uint64_t MixSignature(uint64_t h, float value);
uint64_t MixSignature(uint64_t h, const Transform::Matrix& m);
uint64_t MixSignature(uint64_t h, Color c);

class Renderer : public Component {
 public:
  ~Renderer() override;

  int sortingLayerID = 0;  // see SortingLayers
  int sortingOrder = 0;    // within the layer, higher draws later; clamped to ±32767 to sort
  std::shared_ptr<Material> material;  // null: no tint of its own

  std::string sortingLayerName() const;
  // A name not in the sorting layers logs a warning and changes nothing.
  void set_sortingLayerName(std::string_view name);

  // The drawn area after the transform, axis-aligned, in world units.
  virtual Bounds bounds() const = 0;
  virtual void Draw(DrawContext& context) const = 0;
  // Equal from one frame to the next while Draw would send the same quads for the same
  // context; 0 when that cannot be told, and then the renderer is drawn afresh every frame.
  // Renderers that keep their signature are drawn once into a picture kept for them (see
  // SceneRenderer).
  virtual uint64_t DrawSignature() const { return 0; }

  uint32_t creationSerial() const { return serial_; }
  // Every renderer alive, in no particular order.
  static const std::vector<Renderer*>& all();

 protected:
  Renderer();

 private:
  uint32_t serial_;
  size_t registry_index_;
};

}  // namespace eng
