// The base of 2D colliders: the shapes of an object that touch others, sense triggers and answer
// queries. A collider moves with the nearest Rigidbody2D on its object or a parent; without one
// it is static and follows its transform. Shapes follow the transform's world scale. A pair
// touches (contacts or triggers) only when one side has a dynamic body and the layer matrix
// lets the two layers meet.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

namespace physics_internal {
class PhysicsWorld;
class ContactEvents;
}  // namespace physics_internal
class Rigidbody2D;

// How a surface rubs and bounces. A contact takes the geometric mean of the two frictions and
// the larger bounciness.
struct PhysicsMaterial2D {
  float friction = 0.4f;  // >= 0
  float bounciness = 0;   // 0 (no bounce) to 1 (elastic)
};

// An axis-aligned box in world units.
struct Bounds2D {
  Vec2 min, max;
  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // A trigger reports overlaps (OnTrigger...) and lets bodies pass; a solid collider collides.
  bool isTrigger() const { return is_trigger_; }
  void set_isTrigger(bool trigger);
  Vec2 offset() const { return offset_; }  // local units
  void set_offset(Vec2 offset);
  PhysicsMaterial2D material() const { return material_; }
  void set_material(PhysicsMaterial2D material);

  // The body this collider moves with; null for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // The world box around the shape; empty at the object's position while it takes no part.
  Bounds2D bounds() const;
  // Creation order; later colliders count as drawn on top when nothing else decides.
  uint64_t serial() const { return serial_; }

 protected:
  Collider2D();
  void OnEnable() override;
  void OnDisable() override;

  // The shape changed; it is rebuilt before the next step or query.
  void MarkShapeDirty() { dirty_ = true; }
  // Subclasses add their shapes here. `to_body` maps the collider's local points (the subclass
  // adds offset()) into the frame of the body that holds the shapes.
  virtual void BuildShapes(const Transform::Matrix& to_body) = 0;
  // Only from BuildShapes.
  void AddShape(const b2Shape& shape);
  // A convex polygon in body space, 3 to 8 corners in either winding; one too small for Box2D
  // to hold adds nothing.
  void AddConvex(const Vec2* corners, int count);

 private:
  friend class physics_internal::PhysicsWorld;
  friend class physics_internal::ContactEvents;
  friend class Rigidbody2D;

  // Brings the Box2D side up to date: attachment, shape, layer, static pose.
  void Sync();
  // The transform whose pose the holding body takes, and the shape matrix into its frame.
  const Transform& FrameTransform() const;
  bool ToBodyMatrix(Transform::Matrix& out) const;
  Rigidbody2D* ResolveAttachment() const;
  void Rebuild(const Transform::Matrix& to_body);
  // Asks the layer matrix again when the object changed layer.
  void FollowLayer();
  void DestroyFixtures();
  void ForgetFixtures();

  bool active_ = false;  // between OnEnable and OnDisable
  bool dirty_ = true;
  bool is_trigger_ = false;
  Vec2 offset_;
  PhysicsMaterial2D material_;
  uint64_t serial_ = 0;

  Rigidbody2D* attached_ = nullptr;
  uint64_t attach_generation_ = 0;  // of the world's Rigidbody2D set when resolved
  Transform* resolved_parent_ = nullptr;
  uint64_t seen_changes_ = 0;   // the transform's change count when last synced
  b2Body* holder_ = nullptr;    // the body holding the fixtures
  b2Body* own_body_ = nullptr;  // a static body of its own while no Rigidbody2D is attached
  std::vector<b2Fixture*> fixtures_;
  Transform::Matrix built_matrix_;
  int layer_ = 0;  // the object's layer when last synced
  Vec2 own_position_;
  float own_rotation_ = 0;
};

}  // namespace eng
