// Placement of a scene object: local position, rotation about z (degrees) and scale,
// the parent and the ordered children.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class GameObject;
class Object;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  Vec3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vec3 p);
  float localRotation() const { return local_rotation_; }  // degrees, counter-clockwise
  void SetLocalRotation(float degrees);
  Vec3 localScale() const { return local_scale_; }
  void SetLocalScale(Vec3 s);

  Vec3 position() const;  // world units
  void SetPosition(Vec3 world);
  float rotation() const;  // world degrees
  void SetRotation(float degrees);
  void SetPositionAndRotation(Vec3 world, float degrees);
  Vec3 lossyScale() const;
  void Translate(Vec3 delta) { SetPosition(position() + delta); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformVector(Vec3 local) const;  // direction and scale, no translation

  Transform* parent() const { return parent_; }
  // Moves this object under `parent` (null: to the scene root), at the last sibling place.
  void SetParent(Transform* parent, bool world_position_stays = true);
  Transform* root();
  bool IsChildOf(const Transform* other) const;

  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // A child by name, or a path of names joined by '/'.
  Transform* Find(std::string_view path) const;

  // A 2D affine matrix: x' = a x + c y + tx, y' = b x + d y + ty; z adds up.
  struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
  };
  const Matrix& worldMatrix() const;
  // Moves on when this world placement, or a parent's, changes after worldMatrix() was last
  // read: whoever notes it and reads worldMatrix() sees every later move as a new count.
  uint64_t changeCount() const { return change_count_; }

 private:
  friend class GameObject;
  friend void Destroy(Object* object, float delay_seconds);
  friend void DestroyImmediate(Object* object);
  friend void DontDestroyOnLoad(GameObject* object);
  void MarkDirty();
  std::vector<Transform*>& SiblingList();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 local_position_;
  float local_rotation_ = 0;
  Vec3 local_scale_{1, 1, 1};
  mutable Matrix world_;
  mutable bool dirty_ = true;
  uint64_t change_count_ = 0;
};

// o ∘ i: the placement `i`, then the placement `o` (a parent's world matrix times a child's
// local one); the z offsets add.
inline Transform::Matrix Concat(const Transform::Matrix& o, const Transform::Matrix& i) {
  return {o.a * i.a + o.c * i.b,
          o.b * i.a + o.d * i.b,
          o.a * i.c + o.c * i.d,
          o.b * i.c + o.d * i.d,
          o.a * i.tx + o.c * i.ty + o.tx,
          o.b * i.tx + o.d * i.ty + o.ty,
          o.tz + i.tz};
}

}  // namespace eng
