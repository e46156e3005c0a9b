// The rectangle of a UI object in canvas units: where it sits in its parent's rectangle
// (anchors and pivot as fractions, anchored position and size delta in canvas units). It
// drives its object's local position; scale and rotation stay the transform's own. The
// rectangle is worked out again only when a value here or the parent's rectangle changed, or
// when the transform was moved from outside (the move then becomes the anchored position).
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/geometry.h"
#include "engine/ui/ui_behaviour.h"

namespace eng {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class GraphicRaycaster;
class LayoutElement;
class LayoutGroup;
class Mask;
class Outline;

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform final : public UiBehaviour {
 public:
  Vec2 anchorMin() const { return anchor_min_; }
  Vec2 anchorMax() const { return anchor_max_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return size_delta_; }
  void set_anchorMin(Vec2 v);
  void set_anchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void set_pivot(Vec2 v);
  void set_anchoredPosition(Vec2 v);
  void set_sizeDelta(Vec2 v);
  // The corners' distances from their anchors: lower left and upper right.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void set_offsetMin(Vec2 v);
  void set_offsetMax(Vec2 v);
  // Fills the parent: anchors 0..1, no offsets.
  void Stretch();

  // Scale and rotation (degrees, counter-clockwise) of the transform.
  Vec3 localScale() const;
  void SetLocalScale(Vec3 s);
  float localRotation() const;
  void SetLocalRotation(float degrees);

  // In the object's own units: x and y are the lower-left corner as seen from the pivot.
  Rect rect() const;
  Vec2 size() const;
  // Lower left, upper left, upper right, lower right.
  void GetLocalCorners(Vec3 corners[4]) const;
  void GetWorldCorners(Vec3 corners[4]) const;
  // A world point in the rectangle's own units, and whether it lies inside the rectangle.
  Vec2 WorldToLocal(Vec3 world) const;
  bool ContainsWorldPoint(Vec3 world) const;

  // Sets the size along an axis, keeping the anchors (the size delta takes the difference).
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors to one edge of the parent and places the rectangle `inset` from it.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // The parent's RectTransform, if it has one.
  RectTransform* parentRect() const;
  // Brings the rectangle and the local position up to date, parents first.
  void Refresh() const;
  // The same when the parent is known to be up to date.
  void RefreshWithParent(const RectTransform* parent) const;
  // Changes whenever the rectangle changes.
  uint32_t rectSerial() const { return serial_; }

  // The UI components on this object, looked up again when UI components were made or
  // deleted; check each with IsLive.
  struct Parts {
    Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    CanvasGroup* group = nullptr;
    LayoutGroup* layout = nullptr;
    LayoutElement* element = nullptr;
    ContentSizeFitter* fitter = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    Outline* outline = nullptr;
  };
  const Parts& parts() const;

  // Layout bookkeeping, kept here so that the layout pass needs no tables of its own.
  mutable uint64_t layoutKey = 0;

 private:
  void Changed();
  void SyncOutsideMove() const;

  Vec2 anchor_min_{0.5f, 0.5f}, anchor_max_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 size_delta_{100, 100};
  mutable Vec2 anchored_;
  mutable Vec2 written_;  // the local position last written to the transform
  mutable Rect rect_;
  mutable uint32_t serial_ = 0;
  mutable uint32_t parent_serial_ = 0;
  mutable const RectTransform* last_parent_ = nullptr;
  mutable bool dirty_ = true;

  mutable const Transform* seen_parent_ = nullptr;
  mutable uint32_t seen_parent_revision_ = 0;
  mutable Handle<RectTransform> parent_rect_;
  mutable uint32_t parts_revision_ = 0;
  mutable Parts parts_;
};

}  // namespace eng
