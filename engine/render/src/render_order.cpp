/*
 * Packs layer, order within the layer and creation serial into one number, highest bits first, so
 * that comparing two numbers compares draw order.
 */
#include "engine/render/render_order.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace eng::RenderOrder {

uint64_t KeyOf(const Renderer& r) {
  uint64_t layer = uint64_t(std::clamp(SortingLayers::DrawIndexOfID(r.sortingLayerID), 0, 32767));
  // The shift makes negative orders sort first within 16 unsigned bits: -1 becomes 32767 and 0
  // becomes 32768.
  uint64_t order = uint64_t(std::clamp(r.sortingOrder, -32767, 32767) + 32768);
  return layer << 48 | order << 32 | r.creationSerial();
}

// The layer's cap of 32767 leaves the top bit clear, so the signed key is never negative and
// objects without a renderer sort below the rest.
int64_t KeyOf(const GameObject* object) {
  const Renderer* r = object ? object->GetComponent<Renderer>() : nullptr;
  return r ? int64_t(KeyOf(*r)) : std::numeric_limits<int64_t>::min();
}

}  // namespace eng::RenderOrder
