/*
 * Keeps the transform tree and turns local position, rotation and scale into cached world
 * matrices. Setters change the local values and mark the subtree dirty; worldMatrix rebuilds on
 * demand, ancestors first. World-space setters convert their input through the parent and then
 * store local values. Roots are listed in their scene and children in their parent, and
 * SiblingList picks the right list.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace eng {
namespace {

// Rotation is about z, and the scaled x and y axes become (a, b) and (c, d). At 90 degrees with
// scale (2, 1) they are about (0, 2) and (-1, 0), so the local point (1, 0) lands 2 above p. The z
// scale has no effect on the matrix.
Transform::Matrix Local(Vec3 p, float degrees, Vec3 s) {
  float r = degrees * mathf::kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y, p.z};
}

Vec3 Apply(const Transform::Matrix& m, Vec3 v) {
  return {m.a * v.x + m.c * v.y + m.tx, m.b * v.x + m.d * v.y + m.ty, v.z + m.tz};
}

Vec3 ApplyInverse(const Transform::Matrix& m, Vec3 v) {
  float det = m.a * m.d - m.b * m.c;
  // A zero scale on x or y flattens the plane and leaves no inverse, so x and y come back as 0 in
  // place of a division by zero.
  if (det == 0) return {0, 0, v.z - m.tz};
  float x = v.x - m.tx, y = v.y - m.ty;
  return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, v.z - m.tz};
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Placement values that are not finite would poison every child and body: refuse them.
bool Refuse(const Transform& t, const char* what) {
  log::Error(std::string("Transform of '") + t.gameObject()->name() + "' refused a " + what +
             " that is not a finite number");
  // Always true, so a setter can test, log and leave in a single condition.
  return true;
}

}  // namespace

void Transform::MarkDirty() {
  if (dirty_) return;  // children of a dirty transform are dirty already
  dirty_ = true;
  // Setters clear dirty_ first, so the moved transform counts each change, while a child that is
  // still dirty does not count again.
  ++change_count_;
  for (Transform* c : children_) c->MarkDirty();
}

const Transform::Matrix& Transform::worldMatrix() const {
  if (dirty_) {
    Matrix local = Local(local_position_, local_rotation_, local_scale_);
    // Cleaning a transform cleans its ancestors first. This upholds the rule behind MarkDirty's
    // early return: everything below a dirty transform is dirty.
    world_ = parent_ ? Concat(parent_->worldMatrix(), local) : local;
    dirty_ = false;
  }
  return world_;
}

void Transform::SetLocalPosition(Vec3 p) {
  if (!Finite(p) && Refuse(*this, "position")) return;
  if (p == local_position_) return;  // nothing moves: children and colliders stay as they are
  local_position_ = p;
  dirty_ = false;  // force the walk: children may be clean
  MarkDirty();
}

void Transform::SetLocalRotation(float degrees) {
  if (!std::isfinite(degrees) && Refuse(*this, "rotation")) return;
  if (degrees == local_rotation_) return;
  local_rotation_ = degrees;
  dirty_ = false;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  if (!Finite(s) && Refuse(*this, "scale")) return;
  if (s == local_scale_) return;
  local_scale_ = s;
  dirty_ = false;
  MarkDirty();
}

Vec3 Transform::position() const {
  const Matrix& m = worldMatrix();
  return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vec3 world) {
  if (!Finite(world) && Refuse(*this, "position")) return;
  SetLocalPosition(parent_ ? ApplyInverse(parent_->worldMatrix(), world) : world);
}

// Sums the angles up the chain without wrapping, so 350 under a parent at 20 reads as 370.
float Transform::rotation() const {
  return parent_ ? parent_->rotation() + local_rotation_ : local_rotation_;
}

void Transform::SetRotation(float degrees) {
  SetLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

void Transform::SetPositionAndRotation(Vec3 world, float degrees) {
  if (!Finite(world) && Refuse(*this, "position")) return;
  if (!std::isfinite(degrees) && Refuse(*this, "rotation")) return;
  const Vec3 p = parent_ ? ApplyInverse(parent_->worldMatrix(), world) : world;
  const float r = parent_ ? degrees - parent_->rotation() : degrees;
  if (p == local_position_ && r == local_rotation_) return;
  local_position_ = p;
  local_rotation_ = r;
  dirty_ = false;
  MarkDirty();  // one walk over the children for both
}

// Multiplies scales axis by axis and ignores rotation, so under a rotated, unevenly scaled parent
// it is only an approximation.
Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), local_scale_) : local_scale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Apply(worldMatrix(), local); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return ApplyInverse(worldMatrix(), world);
}
Vec3 Transform::TransformVector(Vec3 v) const {
  const Matrix& m = worldMatrix();
  return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y, v.z};
}

std::vector<Transform*>& Transform::SiblingList() {
  if (parent_) return parent_->children_;
  return owner_->scene()->roots_;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == this || (parent && parent->IsChildOf(this))) return;  // no cycles
  // World values and the active state are read before relinking, while the old parent chain still
  // defines them.
  Vec3 world_pos = position();
  float world_rot = rotation();
  Vec3 world_scale = lossyScale();
  bool was_active = owner_->activeInHierarchy();

  // Must be fetched while parent_ still names the old parent, as SiblingList chooses by it.
  auto& old = SiblingList();
  std::erase(old, this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else {
    owner_->scene()->roots_.push_back(this);
  }
  // Children follow their root's scene.
  Scene* scene = parent ? parent->owner_->scene() : owner_->scene();
  owner_->scene_ = scene;

  if (world_position_stays) {
    Vec3 parent_scale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // World scale 2 under a parent of scale 4 gives local scale 0.5. A parent scale of 0 can't be
    // divided out, so the world value is kept as the local one.
    auto safe_div = [](float a, float b) { return b == 0 ? a : a / b; };
    local_scale_ = {safe_div(world_scale.x, parent_scale.x),
                    safe_div(world_scale.y, parent_scale.y),
                    safe_div(world_scale.z, parent_scale.z)};
    local_rotation_ = parent ? world_rot - parent->rotation() : world_rot;
    // Marked before SetPosition, which returns early if the local position comes out unchanged,
    // although the new parent still changes the matrix.
    dirty_ = false;
    MarkDirty();
    SetPosition(world_pos);
  } else {
    dirty_ = false;
    MarkDirty();
  }
  bool parent_active = parent ? parent->owner_->activeInHierarchy() : true;
  // UpdateActiveInHierarchy is called only when the combined state changes, such as when an active
  // object moves under an inactive parent.
  if (was_active != (parent_active && owner_->activeSelf()))
    owner_->UpdateActiveInHierarchy(parent_active);
  else
    owner_->active_in_hierarchy_ = parent_active && owner_->activeSelf();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself here, because the walk starts at this.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < int(children_.size()) ? children_[index] : nullptr;
}

int Transform::GetSiblingIndex() const {
  auto& list = const_cast<Transform*>(this)->SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  std::erase(list, this);
  // Clamped after the removal: of three siblings two are left in the list, so an index of 2 or
  // more means last.
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, this);
}

// "Arm/Hand" looks for a direct child "Arm", then for "Hand" among its children. The first match
// at each level is final: a second "Arm" is not tried if the first has no "Hand". An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(t);
}

}  // namespace eng
