#include "engine/ui/canvas_group.h"

#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

template <class F>
bool AllGroups(const RectTransform& rect, F&& allows) {
  for (const RectTransform* r = &rect; r; r = r->parentRect()) {
    CanvasGroup* g = r->parts().group;
    if (!IsLive(g)) continue;
    if (!allows(*g)) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const RectTransform& rect) {
  return AllGroups(rect, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::BlocksRaycasts(const RectTransform& rect) {
  return AllGroups(rect, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace eng
