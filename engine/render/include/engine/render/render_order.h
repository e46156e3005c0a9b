// The order in which renderers are drawn, as one number per renderer: higher draws later.
// Other layers (touch picking, physics queries) use it to find what is drawn on top.
#pragma once

#include <cstdint>

namespace eng {

class GameObject;
class Renderer;

namespace RenderOrder {

// (sorting layer place, order in layer, creation) packed so that a plain comparison gives
// the draw order.
uint64_t KeyOf(const Renderer& renderer);
// The key of the object's first renderer; INT64_MIN for an object with none (or null).
int64_t KeyOf(const GameObject* object);

}  // namespace RenderOrder
}  // namespace eng
