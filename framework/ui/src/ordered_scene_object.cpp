#include "framework/ui/ordered_scene_object.h"

#include "engine/core/game_object.h"

namespace Tesk {

void OrderedSceneObject::OnEnable() {
  if (!ignoreNext) OrderedViewsManager::AddView(this, order);
}

void OrderedSceneObject::OnDisable() {
  if (!ignoreNext) OrderedViewsManager::RemoveView(this);
}

void OrderedSceneObject::OnDestroy() { OrderedViewsManager::RemoveView(this); }

void OrderedSceneObject::OnVisibilityChanged(bool visible) {
  // A flag held for the call only: when a parent is inactive no enable or disable step
  // comes, and a flag left set would swallow the owner's next one.
  ignoreNext = true;
  gameObject()->SetActive(visible);
  ignoreNext = false;
  if (visible)
    OnShown.Emit();
  else
    OnHide.Emit();
}

}  // namespace Tesk
