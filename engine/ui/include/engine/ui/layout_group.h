// The base of layout groups: they place and size the active children of their object (those
// not ignoring layout) inside its rectangle less the padding. The layout pass runs when a
// group's settings, its rectangle, its children or their layout sizes change: first every
// group works out its own sizes from its children's, then places its children, one axis at
// a time (0 horizontal, 1 vertical).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/text_settings.h"
#include "engine/ui/ui_behaviour.h"

namespace eng {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public UiBehaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // What the group asks of its own parent, from the last layout pass (canvas units).
  float minSize(int axis) const { return min_[axis & 1]; }
  float preferredSize(int axis) const { return preferred_[axis & 1]; }
  float flexibleSize(int axis) const { return flexible_[axis & 1]; }

  virtual void CalculateLayoutInput(int axis, float pixel_scale) = 0;
  virtual void SetLayout(int axis, float pixel_scale) = 0;
  // Changes whenever a setting that moves the children changes.
  virtual uint64_t SettingsKey() const;

 protected:
  // Active children taking part, in sibling order; valid until the next call.
  const std::vector<RectTransform*>& Children();
  void SetTotals(int axis, float min, float preferred, float flexible);
  // Where the children start along an axis when they need `required` (padding left out).
  float StartOffset(int axis, float required) const;
  float AlignmentOnAxis(int axis) const;
  // Places the child `pos` from the parent's left (axis 0) or top (axis 1) edge.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

 private:
  std::vector<RectTransform*> children_;
  float min_[2] = {}, preferred_[2] = {}, flexible_[2] = {};
};

// A row or a column of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool childControlWidth = true, childControlHeight = true;
  bool reverseArrangement = false;

  uint64_t SettingsKey() const override;

 protected:
  void CalcAlongAxis(int axis, bool vertical, float pixel_scale);
  void SetChildrenAlongAxis(int axis, bool vertical, float pixel_scale);

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes SizesOf(RectTransform& child, int axis, float pixel_scale) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis, float k) override { CalcAlongAxis(axis, false, k); }
  void SetLayout(int axis, float k) override { SetChildrenAlongAxis(axis, false, k); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis, float k) override { CalcAlongAxis(axis, true, k); }
  void SetLayout(int axis, float k) override { SetChildrenAlongAxis(axis, true, k); }
};

}  // namespace eng
