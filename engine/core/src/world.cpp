/*
 * Keeps the raw pointers of registered components and drives their callbacks from Awake to
 * destruction, over one State shared by every function here. Activate runs Awake and OnEnable and
 * queues a start; RunStarts runs it and sets started_, and the three update walks pass over a
 * component until that flag is set. Destruction is queued by id and carried out in
 * ProcessDestroys.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace eng {
namespace {

struct PendingDestroy {
  ObjectId id;
  double at;  // scaled time; <0 means this frame's end
};

struct State {
  std::vector<Component*> components;
  bool has_holes = false;
  std::vector<ObjectId> starts;
  std::vector<PendingDestroy> destroys;
  std::vector<ObjectId> due;  // reused each frame
  size_t game_objects = 0;
};

State& S() { return ProcessState::Get<State>(); }

void Compact() {
  State& s = S();
  if (!s.has_holes) return;
  std::erase(s.components, nullptr);
  s.has_holes = false;
}

// Walks by index because a callback may register components and reallocate the vector. Unregister
// only empties a slot, so positions hold still until Compact closes the gaps after the loop.
template <class F>
void ForEachActive(const char* tag, F&& f) {
  State& s = S();
  size_t count = s.components.size();  // components added during the walk wait for the next one
  for (size_t i = 0; i < count; ++i) {
    Component* c = s.components[i];
    if (!c || !c->isActiveAndEnabled() || c->destroyed()) continue;
    World::Guard(tag, [&] { f(c); });
  }
  Compact();
}

}  // namespace

// Components reach the protected callbacks through this friend.
class World;

void World::LogCaught(const char* tag) { log::CurrentException(tag); }

void World::Register(Component* c) { S().components.push_back(c); }

void World::Unregister(Component* c) {
  State& s = S();
  auto it = std::find(s.components.begin(), s.components.end(), c);
  if (it != s.components.end()) {
    *it = nullptr;
    s.has_holes = true;
  }
}

void World::QueueStart(Component* c) {
  if (!c->started_) S().starts.push_back(c->id());
}

// Awake runs once per component. It may itself disable or destroy the component, so the conditions
// for OnEnable are read only after it returns. The on_enabled_ flag is set before the callback, so
// a nested Activate cannot run OnEnable twice.
void World::Activate(Component* c) {
  if (c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    Guard("Awake", [c] { c->Awake(); });
  }
  if (c->enabled_ && !c->on_enabled_ && !c->destroyed_ && c->gameObject()->activeInHierarchy()) {
    c->on_enabled_ = true;
    Guard("OnEnable", [c] { c->OnEnable(); });
    QueueStart(c);
  }
}

void World::Deactivate(Component* c) {
  if (!c->on_enabled_) return;
  c->on_enabled_ = false;
  Guard("OnDisable", [c] { c->OnDisable(); });
}

// A component enabled, disabled and enabled again before its first start is queued twice; the
// started_ test drops the second entry.
void World::RunStarts() {
  State& s = S();
  // Starts queued by a Start in this same pass run here too, before their first Update.
  for (size_t i = 0; i < s.starts.size(); ++i) {
    auto* c = static_cast<Component*>(Object::Resolve(s.starts[i]));
    if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    Guard("Start", [c] { c->Start(); });
  }
  // Keep those still waiting (disabled before their first frame).
  std::erase_if(s.starts, [](ObjectId id) {
    auto* c = static_cast<Component*>(Object::Resolve(id));
    return !c || c->started_ || c->destroyed_;
  });
}

void World::RunUpdate() {
  ForEachActive("Update", [](Component* c) {
    if (c->started_) c->Update();
  });
}

void World::RunFixedUpdate() {
  ForEachActive("FixedUpdate", [](Component* c) {
    if (c->started_) c->FixedUpdate();
  });
}

void World::RunLateUpdate() {
  ForEachActive("LateUpdate", [](Component* c) {
    if (c->started_) c->LateUpdate();
  });
}

// Unlike the update walks, the broadcasts do not test started_, so a component still waiting for
// its Start receives them too.
void World::BroadcastPause(bool paused) {
  ForEachActive("OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}

void World::BroadcastFocus(bool focused) {
  ForEachActive("OnApplicationFocus", [focused](Component* c) { c->OnApplicationFocus(focused); });
}

void World::BroadcastQuit() {
  ForEachActive("OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
}

void World::QueueDestroy(Object* object, float delay) {
  if (!object) return;
  // At time 10 a delay of 2.5 gives 12.5, kept while the clock reads 12.4 and due at 12.5. A zero
  // or negative delay gives -1, due at the next ProcessDestroys.
  double at = delay > 0 ? double(Time::time()) + delay : -1;
  S().destroys.push_back({object->id(), at});
}

void World::ProcessDestroys() {
  State& s = S();
  if (s.destroys.empty()) return;
  double now = Time::time();
  s.due.clear();
  std::erase_if(s.destroys, [&](const PendingDestroy& d) {
    if (d.at >= 0 && d.at > now) return false;
    s.due.push_back(d.id);
    return true;
  });
  // The due ids are walked in a list of their own, so a QueueDestroy made during a destruction
  // goes to destroys and waits for the next call. An id that no longer resolves is skipped.
  for (size_t i = 0; i < s.due.size(); ++i)
    if (Object* o = Object::Resolve(s.due[i])) DestroyImmediate(o);
}

size_t World::GameObjectCount() { return S().game_objects; }
// A negative delta converts to a huge unsigned value, and the wrapping addition still subtracts: 5
// plus -1 gives 4.
void World::CountGameObject(int delta) { S().game_objects += delta; }

}  // namespace eng
