// One posed instance of a skeleton: each bone's local pose and world transform, each slot's
// attachment and colour, the skin, and an overall scale (scaleX -1 mirrors the character).
// "World" here is the skeleton's own space, in skeleton units around its root.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/skeleton/skeleton_data.h"

namespace eng {

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  // The local pose: skeleton units and degrees.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  // The world transform: p' = (a x + c y + worldX, b x + d y + worldY).
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  Vec2 worldPosition() const { return {worldX, worldY}; }
  float worldRotation() const;  // degrees of the bone's x axis
  Vec2 LocalToWorld(Vec2 local) const {
    return {a * local.x + c * local.y + worldX, b * local.x + d * local.y + worldY};
  }
};

struct Slot {
  const SlotData* data = nullptr;
  const Attachment* attachment = nullptr;
  Color color;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }  // in draw order
  const std::vector<Slot>& slots() const { return slots_; }
  // Null for a name not in the skeleton.
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Works out every bone's world transform from the local poses, parents first.
  void UpdateWorldTransform();

  // A skin by name (the default skin with an empty name); an unknown name logs and keeps
  // the current skin. Slots showing an attachment take the new skin's one of that name.
  bool SetSkin(std::string_view name);
  const Skin* skin() const { return skin_; }
  // The attachment of that name for the slot in the skin, else in the default skin.
  const Attachment* GetAttachment(int slot, int attachment_name) const;
  // Shows an attachment on a slot by names; an empty name shows nothing. Unknown names log.
  bool SetAttachment(std::string_view slot, std::string_view attachment);

  float scaleX = 1, scaleY = 1;  // of the whole skeleton about its origin
  Color color;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const Skin* skin_ = nullptr;
};

}  // namespace eng
