/*
 * Detects changed layout inputs and lays out a canvas's tree. RefreshRects updates rectangles from
 * the root down and compares a hash of each relevant node's inputs with the one stored on the
 * node. RebuildLayout finishes the horizontal axis before it starts the vertical one, measuring
 * from the leaves up and placing from the root down.
 */
#include "layout_pass.h"

#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "layout_key.h"
#include "layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui_internal {

namespace {

uint64_t MixSize(uint64_t h, const RectTransform& rt) {
  Rect r = rt.rect();
  return MixFloat(MixFloat(h, r.width), r.height);
}

uint64_t ElementKey(const LayoutElement& e) {
  uint64_t h = Mix(0, uint64_t(e.ignoreLayout));
  for (float v : {e.minWidth, e.minHeight, e.preferredWidth, e.preferredHeight, e.flexibleWidth,
                  e.flexibleHeight})
    h = MixFloat(h, v);
  return h;
}

// `parent` must already be up to date, since the node's rectangle is computed from it. The new key
// is stored at once, so a change is reported by one walk and not again by the next.
bool Refresh(RectTransform& node, const RectTransform* parent, bool in_group) {
  node.RefreshWithParent(parent);
  const RectTransform::Parts& p = node.parts();
  bool group = IsLive(p.layout), fitter = IsLive(p.fitter);
  bool changed = false;
  if (in_group || group || fitter) {
    uint64_t key = 1;
    if (IsLive(p.element)) key = Mix(key, ElementKey(*p.element));
    if (IsLive(p.graphic)) key = Mix(key, p.graphic->LayoutInputKey());
    if (group) {
      key = Mix(key, p.layout->SettingsKey());
      // Inactive children are hashed too, with their own active flag, so switching one on or off
      // changes the key. Mixing in sequence makes a reordering count as well.
      for (const Transform* t : node.transform().children()) {
        eng::ObjectId id = t->gameObject()->id();
        key = Mix(key, uint64_t(id.index) << 33 | uint64_t(id.generation) << 1 |
                           uint64_t(t->gameObject()->activeSelf()));
      }
    }
    if (fitter)
      key = Mix(key, uint64_t(p.fitter->horizontalFit) << 4 | uint64_t(p.fitter->verticalFit));
    // Size is part of the key but position is not, so moving a node does not ask for a new layout.
    key = MixSize(key, node);
    changed = key != node.layoutKey;
    node.layoutKey = key;
  }
  for (Transform* t : node.transform().children()) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) continue;
    // Refresh has to run even when `changed` is already true; a short-circuiting || would leave
    // the remaining subtrees stale.
    if (auto* child = go->GetComponent<RectTransform>()) changed |= Refresh(*child, &node, group);
  }
  return changed;
}

template <class F>
void ForEachActive(RectTransform& node, F&& f) {
  for (Transform* t : node.transform().children()) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) continue;
    if (auto* child = go->GetComponent<RectTransform>()) f(*child);
  }
}

// Sizes from the leaves up.
void Calculate(RectTransform& node, int axis, float k) {
  // Children go first because the group's totals are built from theirs.
  ForEachActive(node, [&](RectTransform& child) { Calculate(child, axis, k); });
  if (LayoutGroup* g = node.parts().layout; IsLive(g)) g->CalculateLayoutInput(axis, k);
}

// Placement from the root down: a fitter sizes its own rectangle before its group fills it.
void Place(RectTransform& node, int axis, float k) {
  const RectTransform::Parts& p = node.parts();
  if (ContentSizeFitter* f = p.fitter; IsLive(f)) {
    FitMode mode = axis == 0 ? f->horizontalFit : f->verticalFit;
    if (mode != FitMode::Unconstrained) {
      LayoutSizes s = LayoutUtility::Get(node, axis, k);
      node.SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical,
                                     mode == FitMode::MinSize ? s.min : s.preferred);
    }
  }
  if (LayoutGroup* g = p.layout; IsLive(g)) g->SetLayout(axis, k);
  ForEachActive(node, [&](RectTransform& child) { Place(child, axis, k); });
}

}  // namespace

bool RefreshRects(RectTransform& root) {
  // Brings the ancestors up to date first, as the walk below starts at the root and trusts the
  // parent it is given.
  root.Refresh();
  return Refresh(root, root.parentRect(), false);
}

void RebuildLayout(RectTransform& root, float pixel_scale) {
  // Heights are measured after widths are final, so a vertical size may depend on the width.
  for (int axis = 0; axis < 2; ++axis) {
    Calculate(root, axis, pixel_scale);
    Place(root, axis, pixel_scale);
  }
}

}  // namespace eng::ui_internal
