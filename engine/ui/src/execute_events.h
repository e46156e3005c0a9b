// Sending an event to the components of an object that implement its handler interface.
// Only enabled components on active objects receive it; an exception from a handler is logged
// and goes no further.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng::ExecuteEvents {

template <class H>
H* Handler(Component* c) {
  if (!c || c->destroyed() || !c->isActiveAndEnabled()) return nullptr;
  return dynamic_cast<H*>(c);
}

template <class H>
bool CanHandle(const GameObject* go) {
  if (!go || !go->activeInHierarchy() || go->destroyed()) return false;
  for (const auto& c : go->components())
    if (Handler<H>(c.get())) return true;
  return false;
}

// Calls `fn(handler)` on every handler of `go`; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
  if (!CanHandle<H>(go)) return false;
  Handle<GameObject> keep(go);
  // Index walk: a handler may add components or destroy the object.
  for (size_t i = 0; keep && i < go->components().size(); ++i)
    if (H* h = Handler<H>(go->components()[i].get())) World::Guard("UI event", [&] { fn(*h); });
  return true;
}

// The first object from `go` up its parents with a handler.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (CanHandle<H>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Sends to the first object up the hierarchy with a handler and returns it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, fn);
  return target;
}

}  // namespace eng::ExecuteEvents
