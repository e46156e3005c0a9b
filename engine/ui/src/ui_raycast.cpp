/*
 * Walks canvases and their node trees in reverse drawing order and stops at the first graphic that
 * accepts the point. Group flags are passed down by value, so siblings do not affect each other.
 */
#include "ui_raycast.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui_internal {
namespace {

bool HitNode(RectTransform& node, Vec3 world, bool blocking, bool interactable, UiHit* hit) {
  const RectTransform::Parts& p = node.parts();
  if (CanvasGroup* g = p.group; IsLive(g)) {
    // A group that ignores its parents starts afresh, so it can block again beneath one that does
    // not. That is why a non-blocking node's children are still searched.
    blocking = g->ignoreParentGroups ? g->blocksRaycasts : blocking && g->blocksRaycasts;
    interactable = g->ignoreParentGroups ? g->interactable : interactable && g->interactable;
  }
  if (IsLive(p.mask) && !node.ContainsWorldPoint(world)) return false;
  // Children come before the node's own graphic because they are drawn over it. Without a mask
  // they can be hit even outside this node's rectangle.
  const auto& children = node.transform().children();
  for (size_t i = children.size(); i-- > 0;) {
    GameObject* go = children[i]->gameObject();
    if (!go->activeInHierarchy() || go->destroyed()) continue;
    if (auto* child = go->GetComponent<RectTransform>();
        child && HitNode(*child, world, blocking, interactable, hit))
      return true;
  }
  Graphic* g = p.graphic;
  if (!blocking || !IsLive(g) || !g->raycastTarget || !node.ContainsWorldPoint(world)) return false;
  hit->result.gameObject = node.gameObject();
  hit->result.worldPosition = world;
  hit->interactable = interactable;
  return true;
}

}  // namespace

bool RaycastTopmost(Vec2 screen, UiHit* hit) {
  const std::vector<Canvas*>& canvases = Canvas::drawOrder();
  for (size_t i = canvases.size(); i-- > 0;) {
    Canvas* canvas = canvases[i];
    GraphicRaycaster* raycaster = canvas->rectTransform()->parts().raycaster;
    if (!IsLive(raycaster)) continue;
    Vec3 world;
    if (!canvas->ScreenToWorld(screen, &world)) continue;
    *hit = {};
    if (HitNode(*canvas->rectTransform(), world, true, true, hit)) {
      hit->result.canvas = canvas;
      hit->result.screenPosition = screen;
      return true;
    }
  }
  *hit = {};
  // A miss still reports the screen position, with the rest of the hit at its defaults.
  hit->result.screenPosition = screen;
  return false;
}

}  // namespace eng::ui_internal
