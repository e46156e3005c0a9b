/*
 * Measures and places the children of a row or column, one axis at a time. CalcAlongAxis turns the
 * children's sizes into minimum, preferred and flexible totals that include the padding, and
 * SetChildrenAlongAxis divides the group's actual rectangle by those totals. The totals must
 * therefore be calculated before children are placed on the same axis. The settings keys hash the
 * fields that steer both steps.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "layout_key.h"
#include "layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace eng {

using ui_internal::Mix;
using ui_internal::MixFloat;

// A setting that affects the layout must be mixed in here or in an override, or a change to it
// leaves the key as it was.
uint64_t LayoutGroup::SettingsKey() const {
  uint64_t h = MixFloat(MixFloat(0, padding.left), padding.right);
  h = MixFloat(MixFloat(h, padding.top), padding.bottom);
  return Mix(h, uint64_t(childAlignment));
}

// Refills one member vector and returns a reference to it, so another call during a loop over the
// result would invalidate that loop.
const std::vector<RectTransform*>& LayoutGroup::Children() {
  children_.clear();
  for (Transform* t : transform().children()) {
    if (!t->gameObject()->activeInHierarchy()) continue;
    auto* rt = t->gameObject()->GetComponent<RectTransform>();
    if (rt && !LayoutUtility::Ignored(*rt)) children_.push_back(rt);
  }
  return children_;
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
  min_[axis] = min;
  preferred_[axis] = preferred;
  flexible_[axis] = flexible;
}

// Reads the enum value as a cell of a three by three grid, row by row: 5 is column 2 of row 1,
// which gives 1 across and 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = int(childAlignment);
  return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// `required` excludes padding. With a width of 100, padding of 10 on both sides, 40 required and
// centre alignment, the start is 10 + (100 - 60) * 0.5 = 30.
float LayoutGroup::StartOffset(int axis, float required) const {
  float with_padding = required + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = axis == 0 ? rectTransform()->rect().width : rectTransform()->rect().height;
  float start = axis == 0 ? padding.left : padding.top;
  return start + (available - with_padding) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  Vec2 size = child.size();
  SetChildAlongAxis(child, axis, pos, axis == 0 ? size.x : size.y);
}

uint64_t HorizontalOrVerticalLayoutGroup::SettingsKey() const {
  uint64_t h = MixFloat(LayoutGroup::SettingsKey(), spacing);
  // The flags take separate bits, so two different combinations cannot give the same value.
  return Mix(h, uint64_t(childForceExpandWidth) | uint64_t(childForceExpandHeight) << 1 |
                    uint64_t(childControlWidth) << 2 | uint64_t(childControlHeight) << 3 |
                    uint64_t(reverseArrangement) << 4);
}

// A child the group does not control counts its present size as both minimum and preferred, so it
// is not squeezed. Force expand raises the flexible weight to at least 1, which gives a share even
// to a child that asks for none.
HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(
    RectTransform& child, int axis, float k) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  ChildSizes s{};
  if (control) {
    LayoutSizes l = LayoutUtility::Get(child, axis, k);
    s = {l.min, l.preferred, l.flexible};
  } else {
    Vec2 size = child.size();
    s.min = s.preferred = axis == 0 ? size.x : size.y;
  }
  if (expand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool vertical, float k) {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  // For a column, axis 0 is across and axis 1 is along; for a row it is the reverse. Across, the
  // largest child decides the total; along, the children add up.
  bool across = vertical != (axis == 1);  // the axis the children are not lined up along
  float total_min = pad, total_preferred = pad, total_flexible = 0;
  const auto& children = Children();
  for (RectTransform* child : children) {
    ChildSizes s = SizesOf(*child, axis, k);
    if (across) {
      total_min = std::max(total_min, s.min + pad);
      total_preferred = std::max(total_preferred, s.preferred + pad);
      total_flexible = std::max(total_flexible, s.flexible);
    } else {
      total_min += s.min + spacing;
      total_preferred += s.preferred + spacing;
      total_flexible += s.flexible;
    }
  }
  // The loop added a gap after each child, and the last one has none. Two children of 30 with
  // spacing 5 and 20 of padding give 20 + 35 + 35 - 5 = 85.
  if (!across && !children.empty()) {
    total_min -= spacing;
    total_preferred -= spacing;
  }
  SetTotals(axis, total_min, std::max(total_min, total_preferred), total_flexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical, float k) {
  Rect r = rectTransform()->rect();
  float size = axis == 0 ? r.width : r.height;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float alignment = AlignmentOnAxis(axis);
  bool across = vertical != (axis == 1);
  const auto& children = Children();
  if (across) {
    float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      ChildSizes s = SizesOf(*child, axis, k);
      // With 80 inside the padding and a preferred size of 50, a child gets 50, or the full 80 if
      // it is flexible.
      float required = mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        Vec2 own = child->size();
        float offset = (required - (axis == 0 ? own.x : own.y)) * alignment;
        SetChildAlongAxis(*child, axis, start + offset);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float per_flexible = 0, min_to_preferred = 0;
  // Space beyond the preferred total goes to the children by flexible weight: a surplus of 60 over
  // weights 1 and 2 gives 20 and 40. If no child is flexible, the whole run is shifted by the
  // alignment instead. The preferred total includes padding, which StartOffset adds itself, so it
  // is taken off first.
  float surplus = size - preferredSize(axis);
  if (surplus > 0) {
    if (flexibleSize(axis) == 0)
      pos = StartOffset(
          axis, preferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
    else
      per_flexible = surplus / flexibleSize(axis);
  }
  // Between the two totals the children grow in step: size 70 with minimum 50 and preferred 90
  // gives 0.5, so a child of 20 to 40 gets 30. Equal totals are skipped because they would divide
  // by zero. Below the minimum the factor is 0 and the children overflow.
  if (minSize(axis) != preferredSize(axis))
    min_to_preferred =
        mathf::Clamp01((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)));
  size_t n = children.size();
  for (size_t i = 0; i < n; ++i) {
    RectTransform* child = children[reverseArrangement ? n - 1 - i : i];
    ChildSizes s = SizesOf(*child, axis, k);
    float child_size =
        mathf::LerpUnclamped(s.min, s.preferred, min_to_preferred) + s.flexible * per_flexible;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, child_size);
    } else {
      Vec2 own = child->size();
      float offset = (child_size - (axis == 0 ? own.x : own.y)) * alignment;
      SetChildAlongAxis(*child, axis, pos + offset);
    }
    // Advances by the slot, not by the child's own size, so an uncontrolled child that differs
    // from its slot does not shift the next one.
    pos += child_size + spacing;
  }
}

}  // namespace eng
