/*
 * Finds parts of a skeleton by name with a plain scan from the front, so the first match wins and
 * the cost grows with the list.
 */
#include "engine/skeleton/skeleton_data.h"

namespace eng {
namespace {

template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return int(i);
  return -1;
}

}  // namespace

const Attachment* Skin::Find(int slot, int attachment_name) const {
  // Accepts -1 from a failed lookup, so callers can pass results straight in.
  if (slot < 0 || size_t(slot) >= slots.size() || attachment_name < 0) return nullptr;
  for (const Attachment& a : slots[size_t(slot)])
    if (a.nameIndex == attachment_name) return &a;
  return nullptr;
}

int SkeletonData::FindBone(std::string_view bone) const { return IndexByName(bones, bone); }
int SkeletonData::FindSlot(std::string_view slot) const { return IndexByName(slots, slot); }

int SkeletonData::FindAttachmentName(std::string_view attachment) const {
  for (size_t i = 0; i < attachmentNames.size(); ++i)
    if (attachmentNames[i] == attachment) return int(i);
  return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view skin) const {
  int i = IndexByName(skins, skin);
  // Points into the list itself, so it holds only until the list grows or goes away.
  return i < 0 ? nullptr : &skins[size_t(i)];
}

const Animation* SkeletonData::FindAnimation(std::string_view animation) const {
  int i = IndexByName(animations, animation);
  return i < 0 ? nullptr : &animations[size_t(i)];
}

}  // namespace eng
