/*
 * Keeps a collider's Box2D fixtures in step with its settings and transform. Most changes only set
 * dirty_; Sync does the work later, finding the body to ride on, computing the shape matrix and
 * calling Rebuild when something differs. Rebuild picks holder_, which is the attached body's or a
 * static one of its own, and calls the subclass's BuildShapes, whose shapes come back through
 * AddShape. DestroyFixtures undoes this and sets dirty_ again, so a later Sync of an active
 * collider builds anew.
 */
#include "engine/physics/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "physics_math.h"
#include "physics_world.h"

namespace eng {
using namespace physics_internal;

Collider2D::Collider2D() {
  PhysicsWorld& world = PhysicsWorld::Get();
  serial_ = world.NextColliderSerial();
  world.Add(this);
}

Collider2D::~Collider2D() {
  DestroyFixtures();
  PhysicsWorld::Get().Remove(this);
}

void Collider2D::OnEnable() {
  active_ = true;
  dirty_ = true;
  PhysicsWorld::Get().Start();
}

void Collider2D::OnDisable() {
  active_ = false;
  DestroyFixtures();
}

void Collider2D::set_isTrigger(bool trigger) {
  if (trigger == is_trigger_) return;
  is_trigger_ = trigger;
  dirty_ = true;
}

void Collider2D::set_offset(Vec2 offset) {
  if (!InRange(offset) &&
      Refuse(*this, "Collider2D", "offset", "that is not a finite number within the world's range"))
    return;
  offset_ = offset;
  dirty_ = true;
}

void Collider2D::set_material(PhysicsMaterial2D material) {
  if (!(Finite(material.friction) && material.friction >= 0 && Finite(material.bounciness) &&
        material.bounciness >= 0) &&
      Refuse(*this, "Collider2D", "material", "with a negative or not finite value"))
    return;
  material_ = material;
  // Neither value affects the shape, so the fixtures are updated in place; a rebuild would drop
  // the current contacts.
  for (b2Fixture* fixture : fixtures_) {
    fixture->SetFriction(material.friction);
    fixture->SetRestitution(material.bounciness);
  }
  // Touching pairs mixed the old values when they began.
  if (holder_)
    for (b2ContactEdge* edge = holder_->GetContactList(); edge; edge = edge->next) {
      edge->contact->ResetFriction();
      edge->contact->ResetRestitution();
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return ResolveAttachment(); }

Rigidbody2D* Collider2D::ResolveAttachment() const {
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;
}

Bounds2D Collider2D::bounds() const {
  PhysicsWorld::Get().Sync();
  if (fixtures_.empty()) {
    Vec2 p = transform().position().xy();
    return {p, p};
  }
  // Fixtures are only added while holder_ is set, and both are cleared together, so it is not null
  // here.
  const b2Transform& xf = holder_->GetTransform();
  b2AABB box;
  for (size_t i = 0; i < fixtures_.size(); ++i) {
    const b2Shape* shape = fixtures_[i]->GetShape();
    b2AABB one;
    shape->ComputeAABB(&one, xf, 0);
    // Box2D pads polygons and edges by a skin; the collider's bounds are the shape itself.
    if (shape->GetType() != b2Shape::e_circle) {
      b2Vec2 skin(shape->m_radius, shape->m_radius);
      one.lowerBound += skin;
      one.upperBound -= skin;
    }
    if (i == 0)
      box = one;
    else
      box.Combine(one);
  }
  return {FromB2(box.lowerBound), FromB2(box.upperBound)};
}

const Transform& Collider2D::FrameTransform() const {
  return attached_ ? attached_->transform() : transform();
}

bool Collider2D::ToBodyMatrix(Transform::Matrix& out) const {
  const Transform& frame = FrameTransform();
  // Local placements from the frame down to this collider: exact, whatever the frame's pose.
  Transform::Matrix chain;
  // Passing the root without meeting the frame means the collider no longer sits under attached_;
  // Sync then resolves the attachment again.
  for (const Transform* t = &transform(); t != &frame; t = t->parent()) {
    if (!t) return false;
    chain = Concat(LocalMatrix(*t), chain);
  }
  // A Box2D body has a position and an angle but no scale, so the frame's world scale goes into
  // the shapes: a child at local (1, 0) under a body scaled by 2 sits at (2, 0).
  Vec3 s = frame.lossyScale();
  out = Concat({s.x, 0, 0, s.y, 0, 0, 0}, chain);
  return true;
}

void Collider2D::Sync() {
  if (!active_) return;
  PhysicsWorld& world = PhysicsWorld::Get();
  if (!world.world()) return;
  const Transform& t = transform();
  const uint64_t changes = t.changeCount();
  if (!dirty_ && changes == seen_changes_ && attach_generation_ == world.bodyGeneration()) {
    // Nothing here or above moved: only the layer can have changed.
    FollowLayer();
    return;
  }
  Transform::Matrix to_body;
  // The order matters: ToBodyMatrix follows attached_, so it runs only once the set of bodies and
  // the parent are known to be unchanged.
  bool stale = attach_generation_ != world.bodyGeneration() ||
               resolved_parent_ != transform().parent() || !ToBodyMatrix(to_body);
  if (stale) {
    attach_generation_ = world.bodyGeneration();
    resolved_parent_ = transform().parent();
    Rigidbody2D* body = ResolveAttachment();
    if (body != attached_) {
      // Must come before attached_ changes, so that the old body gets its mass applied again. It
      // also sets dirty_, which forces the rebuild below.
      DestroyFixtures();
      attached_ = body;
    }
    ToBodyMatrix(to_body);
  }
  // The matrix is relative to the body, so moving the whole body leaves it equal; moving a child
  // within the body does not.
  if (dirty_ || !SameMatrix(to_body, built_matrix_)) {
    Rebuild(to_body);
  } else {
    FollowLayer();
  }
  if (own_body_) {
    // A static collider's own body follows its transform.
    Vec2 p = transform().position().xy();
    float r = transform().rotation();
    // A body that Rebuild has just made already has this pose noted and is skipped.
    if (p.x != own_position_.x || p.y != own_position_.y || r != own_rotation_) {
      own_position_ = p;
      own_rotation_ = r;
      if (InRange(p))
        own_body_->SetTransform(ToB2(p), r * mathf::kDeg2Rad);
      else
        Refuse(*this, "Collider2D", "position", "beyond the world's range");
    }
  }
  // Read after noting the count, so that any later move shows as a new one.
  t.worldMatrix();
  seen_changes_ = changes;
}

void Collider2D::FollowLayer() {
  if (int layer = gameObject()->layer(); layer != layer_) {
    layer_ = layer;
    // Refilter makes Box2D ask again whether existing pairs may collide, so no rebuild is needed.
    for (b2Fixture* fixture : fixtures_) fixture->Refilter();
  }
}

void Collider2D::Rebuild(const Transform::Matrix& to_body) {
  // Comes first because it clears holder_ and sets dirty_, both of which are assigned below.
  DestroyFixtures();
  built_matrix_ = to_body;
  layer_ = gameObject()->layer();
  dirty_ = false;
  if (attached_) {
    holder_ = attached_->EnsureBody();
  } else {
    own_position_ = transform().position().xy();
    own_rotation_ = transform().rotation();
    b2BodyDef def;
    def.type = b2_staticBody;
    if (InRange(own_position_)) def.position = ToB2(own_position_);
    def.angle = own_rotation_ * mathf::kDeg2Rad;
    own_body_ = PhysicsWorld::Get().world()->CreateBody(&def);
    holder_ = own_body_;
  }
  BuildShapes(to_body);
  // Once after all shapes, since Box2D recomputes the body's mass from density as fixtures are
  // added.
  if (attached_) attached_->ApplyMass();
}

void Collider2D::AddShape(const b2Shape& shape) {
  if (!holder_) return;
  b2FixtureDef def;
  // CreateFixture clones the shape, so the caller's may be a local.
  def.shape = &shape;
  def.density = 1;  // the body's set mass scales this
  def.friction = material_.friction;
  def.restitution = material_.bounciness;
  def.isSensor = is_trigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixtures_.push_back(holder_->CreateFixture(&def));
}

void Collider2D::AddConvex(const Vec2* corners, int count) {
  // Box2D merges corners closer than half its slop and cannot hold a piece without area.
  constexpr float kWeld = 0.5f * b2_linearSlop, kMinArea = 1e-5f;
  // The cross products sum to twice the signed area: a unit square gives 2 or -2 depending on
  // winding, hence the fabs below.
  float twice_area = 0;
  b2Vec2 points[b2_maxPolygonVertices];
  for (int i = 0; i < count; ++i) {
    if (!InRange(corners[i])) return;
    for (int j = 0; j < i; ++j)
      if ((corners[i] - corners[j]).SqrLength() <= kWeld * kWeld) return;
    Vec2 a = corners[i], b = corners[(i + 1) % count];
    twice_area += a.x * b.y - b.x * a.y;
    points[i] = ToB2(a);
  }
  // For example, a square with sides of 0.003 has area 9e-6 and adds nothing.
  if (std::fabs(twice_area) * 0.5f <= kMinArea) return;
  b2PolygonShape polygon;
  polygon.Set(points, count);
  AddShape(polygon);
}

void Collider2D::DestroyFixtures() {
  bool had_shapes = !fixtures_.empty();
  for (b2Fixture* fixture : fixtures_) holder_->DestroyFixture(fixture);
  fixtures_.clear();
  // Destroyed after its fixtures, because destroying a body frees the fixtures still on it.
  if (own_body_) PhysicsWorld::Get().world()->DestroyBody(own_body_);
  own_body_ = nullptr;
  holder_ = nullptr;
  dirty_ = true;
  if (had_shapes && attached_) attached_->ApplyMass();
}

// Makes no Box2D calls, unlike DestroyFixtures: it only drops the pointers, and dirty_ makes a
// later Sync build new fixtures.
void Collider2D::ForgetFixtures() {
  fixtures_.clear();
  own_body_ = nullptr;
  holder_ = nullptr;
  dirty_ = true;
}

}  // namespace eng
