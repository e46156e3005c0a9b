/*
 * Holds one character's live pose over skeleton data it shares with others. Its bones and slots
 * run parallel to the data's lists, so an index means the same in both. The setup functions and
 * animations change local bone values only, so UpdateWorldTransform has to run afterwards to bring
 * the world values up to date. Slots point at attachments inside the shared data, found through
 * the current skin.
 */
#include "engine/skeleton/skeleton.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace eng {

// The direction of the bone's x axis, parents and mirroring included, from -180 to 180 degrees.
float Bone::worldRotation() const { return std::atan2(b, a) * mathf::kRad2Deg; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) data_ = std::make_shared<SkeletonData>();
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    // These pointers stay good because data_ holds the shared data for as long as the skeleton
    // lives.
    bones_[i].data = &data_->bones[i];
    bones_[i].parent = data_->bones[i].parent;
  }
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[size_t(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[size_t(i)];
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) {
    const BoneData& d = *b.data;
    b.x = d.x, b.y = d.y, b.rotation = d.rotation, b.scaleX = d.scaleX, b.scaleY = d.scaleY;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = slots_[i].data->color;
    slots_[i].attachment = GetAttachment(int(i), slots_[i].data->attachment);
  }
}

// One pass is enough because parents come before their children. (a, b) is where the bone's x axis
// ends up and (c, d) its y axis. A root has the skeleton's own scale as its parent, which is how
// scaleX = -1 mirrors the whole character.
void Skeleton::UpdateWorldTransform() {
  for (Bone& bone : bones_) {
    float pa = scaleX, pb = 0, pc = 0, pd = scaleY, px = 0, py = 0;
    if (bone.parent >= 0) {
      const Bone& p = bones_[size_t(bone.parent)];
      pa = p.a, pb = p.b, pc = p.c, pd = p.d, px = p.worldX, py = p.worldY;
    }
    float r = bone.rotation * mathf::kDeg2Rad;
    float cos = std::cos(r), sin = std::sin(r);
    float la = cos * bone.scaleX, lb = sin * bone.scaleX;
    float lc = -sin * bone.scaleY, ld = cos * bone.scaleY;
    bone.a = pa * la + pc * lb;
    bone.b = pb * la + pd * lb;
    bone.c = pa * lc + pc * ld;
    bone.d = pb * lc + pd * ld;
    // Under a parent turned by 90 degrees, a child at x = 10 lands 10 above the parent's origin.
    bone.worldX = pa * bone.x + pc * bone.y + px;
    bone.worldY = pb * bone.x + pd * bone.y + py;
  }
}

// An empty name goes back to the default skin alone; an unknown one keeps the current skin.
bool Skeleton::SetSkin(std::string_view name) {
  const Skin* skin = nullptr;
  if (!name.empty()) {
    skin = data_->FindSkin(name);
    if (!skin) {
      log::Warning("skeleton " + data_->name + " has no skin '" + std::string(name) + "'");
      return false;
    }
  }
  skin_ = skin;
  // Looks up again, by name, what each slot shows now. Empty slots stay empty, and a name found in
  // neither skin empties its slot.
  for (size_t i = 0; i < slots_.size(); ++i)
    if (const Attachment* shown = slots_[i].attachment)
      slots_[i].attachment = GetAttachment(int(i), shown->nameIndex);
  return true;
}

const Attachment* Skeleton::GetAttachment(int slot, int attachment_name) const {
  if (attachment_name < 0) return nullptr;
  if (skin_)
    if (const Attachment* a = skin_->Find(slot, attachment_name)) return a;
  return data_->skins.empty() ? nullptr : data_->skins.front().Find(slot, attachment_name);
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
  int s = data_->FindSlot(slot);
  if (s < 0) {
    log::Warning("skeleton " + data_->name + " has no slot '" + std::string(slot) + "'");
    return false;
  }
  if (attachment.empty()) {
    slots_[size_t(s)].attachment = nullptr;
    return true;
  }
  // An unknown name comes back as -1, which GetAttachment turns into null.
  const Attachment* a = GetAttachment(s, data_->FindAttachmentName(attachment));
  if (!a) {
    log::Warning("skeleton " + data_->name + " has no attachment '" + std::string(attachment) +
                 "' for the slot " + std::string(slot));
    return false;
  }
  slots_[size_t(s)].attachment = a;
  return true;
}

}  // namespace eng
