// What a skeleton file describes, shared by every character made from it: bones in a
// hierarchy, slots in draw order, skins of sprite attachments and animations.
// Positions are in skeleton units (pixelsPerUnit of them make a world unit), y up; angles
// are degrees, counter-clockwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/skeleton/animation.h"

namespace eng {

class Sprite;

struct BoneData {
  std::string name;
  int parent = -1;  // an earlier bone, or -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float length = 0;  // along the bone's x axis
};

// A sprite placed on a slot's bone.
struct Attachment {
  std::string name;
  int nameIndex = -1;  // in SkeletonData::attachmentNames
  const Sprite* sprite = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // on the bone
  // The sprite's corners in the bone's space (bottom left, bottom right, top right, top
  // left), worked out once at load.
  Vec2 corners[4];
};

struct SlotData {
  std::string name;
  int bone = 0;
  int attachment = -1;  // shown in the setup pose: an index of attachmentNames, or -1
  Color color;
};

// Attachments by slot and name. A skeleton looks in its skin, then in the default skin.
struct Skin {
  std::string name;
  std::vector<std::vector<Attachment>> slots;  // one list per slot

  const Attachment* Find(int slot, int attachment_name) const;
};

struct SkeletonData {
  std::string name;
  float pixelsPerUnit = 100;
  std::vector<BoneData> bones;  // parents before children
  std::vector<SlotData> slots;  // back to front
  std::vector<std::string> attachmentNames;
  std::vector<Skin> skins;  // the first is the default skin
  std::vector<Animation> animations;

  // -1 (or null) for a name not in the file.
  int FindBone(std::string_view bone) const;
  int FindSlot(std::string_view slot) const;
  int FindAttachmentName(std::string_view attachment) const;
  const Skin* FindSkin(std::string_view skin) const;
  const Animation* FindAnimation(std::string_view animation) const;
};

}  // namespace eng
