// Scene objects: name, tag, layer, active flags, a transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace eng {

class Component;
class Scene;

class GameObject final : public Object {
 public:
  // A new object in the active scene (or under `parent`, which decides the scene).
  static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& tag() const { return tag_; }
  void set_tag(std::string_view tag) { tag_ = tag; }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  Scene* scene() const;
  bool destroyed() const { return destroying_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The contact callbacks its components override, all together (Component::contactCallbacks).
  uint8_t contactCallbacks() const { return contact_callbacks_; }

  // An active object by name anywhere, or by path from a scene root ("a/b/c", "/a/b").
  static GameObject* Find(std::string_view name_or_path);
  static GameObject* FindWithTag(std::string_view tag);

 private:
  friend class Transform;
  friend class World;
  friend class SceneManager;
  friend void Destroy(Object* object, float delay_seconds);
  friend void DestroyImmediate(Object* object);
  friend void DontDestroyOnLoad(GameObject* object);
  GameObject(std::string_view name, Scene* scene);
  ~GameObject() override;

  void AttachComponent(Component* component);
  void UpdateActiveInHierarchy(bool parent_active);

  Transform transform_{this};
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroying_ = false;
  bool deleting_ = false;
  uint8_t contact_callbacks_ = 0;
  Scene* scene_ = nullptr;  // the scene of the root object; children follow their root
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object at the end of the frame, or `delay_seconds` of scaled time later.
// Destroying a component removes only it; destroying an object removes its children too.
void Destroy(Object* object, float delay_seconds = 0);
void DestroyImmediate(Object* object);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace eng

#include "engine/core/component.h"

namespace eng {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto* c = new T(std::forward<Args>(args)...);
  c->contact_callbacks_ = Component::ContactCallbacksOf<T>();
  AttachComponent(c);
  return c;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return;
  GetComponents<T>(out);
  for (Transform* child : transform_.children())
    child->gameObject()->GetComponentsInChildren<T>(out, include_inactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace eng
