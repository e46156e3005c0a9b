/*
 * Keeps the process-wide list of renderers, which join on construction and leave on destruction,
 * and gives each a serial number. It also turns colours into bytes and mixes drawing state into
 * signatures.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/render/sorting_layers.h"

namespace eng {
namespace {

struct Registry {
  std::vector<Renderer*> all;
  uint32_t next_serial = 1;
};

Registry& R() { return ProcessState::Get<Registry>(); }

}  // namespace

SDL_Color ToSdlColor(Color c) {
  // Adding a half rounds to the nearest level: 0.5 becomes 128.
  auto byte = [](float v) { return Uint8(mathf::Clamp01(v) * 255.f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

uint64_t MixSignature(uint64_t h, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return MixSignature(h, uint64_t(bits));
}

uint64_t MixSignature(uint64_t h, const Transform::Matrix& m) {
  // tz is left out, so a change in it alone keeps the signature.
  for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) h = MixSignature(h, v);
  return h;
}

uint64_t MixSignature(uint64_t h, Color c) {
  for (float v : {c.r, c.g, c.b, c.a}) h = MixSignature(h, v);
  return h;
}

Renderer::Renderer() : serial_(R().next_serial++), registry_index_(R().all.size()) {
  R().all.push_back(this);
}

// The last renderer moves into the freed slot and learns its new index, which avoids a search. The
// list therefore does not stay in creation order.
Renderer::~Renderer() {
  auto& all = R().all;
  all[registry_index_] = all.back();
  all[registry_index_]->registry_index_ = registry_index_;
  all.pop_back();
}

const std::vector<Renderer*>& Renderer::all() { return R().all; }

std::string Renderer::sortingLayerName() const { return SortingLayers::IDToName(sortingLayerID); }

void Renderer::set_sortingLayerName(std::string_view name) {
  int id = SortingLayers::NameToID(name);
  if (id < 0) {
    log::Warning("no sorting layer is named '" + std::string(name) + "'");
    return;
  }
  sortingLayerID = id;
}

}  // namespace eng
