// The 2D physics world: settings (gravity, which layers collide), stepping, and queries by point,
// ray and circle. The world starts on first use and steps once per engine fixed step; contacts
// and triggers reach the objects' components after each step.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// Everything but layer 2, "Ignore Raycast".
constexpr LayerMask kDefaultRaycastLayers = ~(1u << 2);

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null for a static collider
  Vec2 point;                        // world units
  Vec2 normal;                       // the surface's, unit; zero for a point query
  float distance = 0;                // metres from the origin
  float fraction = 0;                // of the cast's length
  explicit operator bool() const { return collider != nullptr; }
  Transform* transform() const;
};

// Where an object is drawn: a higher key is drawn later, so on top. Compared member by member.
struct DrawOrderKey {
  int64_t order = 0;  // the renderer's sorting: layer, then order within it
  float depth = 0;    // within one order, nearer the viewer is higher
  auto operator<=>(const DrawOrderKey&) const = default;
};
using DrawOrderProvider = std::function<DrawOrderKey(const GameObject&)>;

namespace Physics2D {

// Starts the world and joins the frame loop; bodies, colliders and queries do this themselves.
void Init();

Vec2 gravity();  // m/s², (0, -9.81) at start
void SetGravity(Vec2 metres_per_second_squared);

// Whether colliders on layers a and b pass through each other (both ways); 0 to 31.
void IgnoreLayerCollision(int layer_a, int layer_b, bool ignore = true);
bool GetIgnoreLayerCollision(int layer_a, int layer_b);

// Orders query results topmost first as drawn. The renderer sets it; without one, the object
// with the smaller z is on top, then the later collider. Settings and the provider last until
// the engine shuts down.
void SetDrawOrder(DrawOrderProvider provider);

// One step of `seconds`: transforms in, Box2D, transforms out, then contacts and triggers. The
// engine calls it every fixed step.
void Simulate(float seconds);

// Colliders containing `point` on the layers of `mask`, topmost first. Edges contain no point.
std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = kDefaultRaycastLayers);
// The same into `results` (cleared first), which keeps its memory; returns the count.
int OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results,
                    LayerMask mask = kDefaultRaycastLayers);
Collider2D* OverlapPoint(Vec2 point, LayerMask mask = kDefaultRaycastLayers);
// Colliders touching the circle, topmost first.
std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                          LayerMask mask = kDefaultRaycastLayers);

// Colliders along the ray from `origin`, nearest first (topmost first at the same distance). A
// zero direction or distance is a point query: the colliders containing `origin`, topmost
// first, at distance 0. A ray that starts inside a collider does not hit that collider.
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                     float distance = std::numeric_limits<float>::infinity(),
                                     LayerMask mask = kDefaultRaycastLayers);
int RaycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RaycastHit2D>& results,
               LayerMask mask = kDefaultRaycastLayers);
RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                     float distance = std::numeric_limits<float>::infinity(),
                     LayerMask mask = kDefaultRaycastLayers);

}  // namespace Physics2D
}  // namespace eng
