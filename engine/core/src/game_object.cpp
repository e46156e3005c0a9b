/*
 * Builds, switches, finds and destroys the objects of the scene tree. An object's own switch and
 * its parent's state together decide whether it is active, and each change of that result is
 * passed to its components through World and then down to its children. Destroy only marks and
 * queues, while DestroyImmediate takes the object apart on the spot.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace eng {

namespace scene_internal {
Scene* CreationScene();
}

GameObject::GameObject(std::string_view name, Scene* scene) : scene_(scene) {
  set_name(name);
  World::CountGameObject(+1);
}

GameObject::~GameObject() { World::CountGameObject(-1); }

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->scene() : scene_internal::CreationScene();
  auto* go = new GameObject(name, scene);
  if (parent) {
    go->transform_.parent_ = parent;
    parent->children_.push_back(&go->transform_);
    // Copied straight from the parent without callbacks, as the new object has no components to
    // tell yet.
    go->active_in_hierarchy_ = parent->gameObject()->activeInHierarchy();
  } else {
    scene->roots_.push_back(&go->transform_);
  }
  return go;
}

Scene* GameObject::scene() const { return scene_; }

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  Transform* parent = transform_.parent();
  // A root has no parent to hold it back, so it counts as being under an active one.
  UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parent_active) {
  bool now = parent_active && active_self_;
  // An unchanged result ends the walk here: below a child that is switched off itself, turning the
  // parent on or off alters nothing.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  // Index walks: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now)
      World::Activate(c);
    else
      World::Deactivate(c);
  }
  for (size_t i = 0; i < transform_.children_.size(); ++i)
    transform_.children_[i]->owner_->UpdateActiveInHierarchy(active_in_hierarchy_);
}

// Takes ownership of the component. The back pointer, the list entry and the registration are in
// place before Activate, so callbacks run from there find the component attached.
void GameObject::AttachComponent(Component* c) {
  c->game_object_ = this;
  contact_callbacks_ |= c->contactCallbacks();
  components_.emplace_back(c);
  World::Register(c);
  if (active_in_hierarchy_) World::Activate(c);
}

namespace {
// Depth first, the object before its children. An inactive object hides its whole subtree, since
// nothing under it can be active.
GameObject* FindByName(Transform* t, std::string_view name) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return nullptr;
  if (go->name() == name) return go;
  for (Transform* c : t->children())
    if (GameObject* found = FindByName(c, name)) return found;
  return nullptr;
}

template <class F>
GameObject* SearchScenes(F&& f) {
  // The scenes are gathered first, with the persistent one last, so an object in a loaded scene is
  // found before one of the same name there.
  std::vector<Scene*> scenes;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
  scenes.push_back(SceneManager::PersistentScene());
  for (Scene* s : scenes)
    for (GameObject* root : s->GetRootGameObjects())
      if (GameObject* found = f(root)) return found;
  return nullptr;
}
}  // namespace

// A plain name matches at any depth, but a slash anywhere makes it a path from a root. "/A/B/C"
// gives first "A" and rest "B/C"; "/A" leaves rest empty and matches only a root called A. A root
// whose path leads to nothing active does not end the search, so another root of the same name
// gets its turn.
GameObject* GameObject::Find(std::string_view name_or_path) {
  if (name_or_path.empty()) return nullptr;
  if (name_or_path.find('/') == std::string_view::npos)
    return SearchScenes([&](GameObject* root) { return FindByName(&root->transform(), name_or_path); });
  std::string_view path = name_or_path;
  if (path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  return SearchScenes([&](GameObject* root) -> GameObject* {
    if (root->name() != first) return nullptr;
    Transform* t = rest.empty() ? &root->transform() : root->transform().Find(rest);
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
  });
}

namespace {
GameObject* FindTag(Transform* t, std::string_view tag) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return nullptr;
  if (go->CompareTag(tag)) return go;
  for (Transform* c : t->children())
    if (GameObject* found = FindTag(c, tag)) return found;
  return nullptr;
}
}  // namespace

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return SearchScenes([&](GameObject* root) { return FindTag(&root->transform(), tag); });
}

// A second call without delay on the same object returns at the mark, so it is queued once that
// way. A delayed call sets no mark, and the object stays visible to lookups meanwhile.
void Destroy(Object* object, float delay_seconds) {
  if (!object) return;
  if (delay_seconds <= 0) {
    // Marked now so that lookups skip it; removed at the end of the frame.
    if (auto* c = dynamic_cast<Component*>(object)) {
      if (c->destroyed_) return;
      c->destroyed_ = true;
    } else if (auto* go = dynamic_cast<GameObject*>(object)) {
      if (go->destroying_) return;
      go->destroying_ = true;
    }
  }
  World::QueueDestroy(object, delay_seconds);
}

namespace {
void DisableTree(GameObject* go) {
  for (size_t i = 0; i < go->components().size(); ++i) World::Deactivate(go->components()[i].get());
  for (size_t i = 0; i < go->transform().children().size(); ++i)
    DisableTree(go->transform().children()[i]->gameObject());
}
}  // namespace

void DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* c = dynamic_cast<Component*>(object)) {
    GameObject* go = c->game_object_;
    World::Deactivate(c);
    c->destroyed_ = true;
    Routines::StopAll(c);
    // A component that never awoke gets no OnDestroy.
    if (c->awoken_) {
      c->awoken_ = false;
      World::Guard("OnDestroy", [c] { c->OnDestroy(); });
    }
    World::Unregister(c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
      // Moved out before the erase, so the component's destructor runs after the list has closed
      // up, at the end of this block.
      std::unique_ptr<Component> owned = std::move(*it);
      list.erase(it);
    }
    return;
  }
  auto* go = dynamic_cast<GameObject*>(object);
  if (!go) {
    delete object;
    return;
  }
  if (go->deleting_) return;  // already on its way out (a callback destroyed it again)
  go->deleting_ = true;
  go->destroying_ = true;
  // The whole tree is deactivated before anything in it is deleted, so the first OnDestroy already
  // finds everything below this object switched off.
  DisableTree(go);
  // Children go first, last sibling first.
  while (!go->transform_.children_.empty()) DestroyImmediate(go->transform_.children_.back()->owner_);
  while (!go->components_.empty()) DestroyImmediate(go->components_.back().get());
  // The sibling list holds a raw pointer to the transform inside this object, so it must go before
  // the delete.
  std::erase(go->transform_.SiblingList(), &go->transform_);
  delete go;
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform().root();
  if (root != &object->transform()) {
    log::Warning("DontDestroyOnLoad only works for root objects: " + object->name());
    return;
  }
  Scene* persistent = SceneManager::PersistentScene();
  // Already there: moving it again would only change its place among the roots.
  if (object->scene_ == persistent) return;
  std::erase(object->scene_->roots_, root);
  persistent->roots_.push_back(root);
  // Children read their scene from the root.
  struct Walk {
    static void Set(Transform* t, Scene* s) {
      // scene() returns each object's own scene_, so the whole subtree has to be rewritten, not
      // just the root.
      t->gameObject()->scene_ = s;
      for (Transform* c : t->children()) Set(c, s);
    }
  };
  Walk::Set(root, persistent);
}

}  // namespace eng
