/*
 * Clears a whole object tree, stopping its tweens before destroying it.
 */
#include "scene_cleanup.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

void KillTweensOfTree(eng::GameObject& object) {
  eng::Tweens::Kill(&object);
  for (auto& c : object.components()) eng::Tweens::Kill(c.get());
  for (eng::Transform* child : object.transform().children())
    KillTweensOfTree(*child->gameObject());
}

void DestroyWithTweens(eng::Handle<eng::GameObject>& object) {
  eng::GameObject* o = object.get();
  // The pointer is copied first, since this empties the caller's handle even when nothing is left
  // to destroy.
  object.reset();
  if (!o || o->destroyed()) return;
  KillTweensOfTree(*o);
  o->SetActive(false);
  eng::Destroy(o);
}
