// Components: behaviour attached to a scene object, called by the engine at fixed moments.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Collision2D;
class Collider2D;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return game_object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Starts a routine hosted here; it runs until it ends, is stopped, or this
  // component's object is destroyed or deactivated. Runs to its first wait at once.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::shared_ptr<IEnumerator> routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;

  // Engine callbacks; the defaults do nothing.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

 public:
  // Contacts and triggers, delivered by the physics after each step.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

  // Which of the six contact callbacks the component's class overrides, one bit each in the
  // order above; the physics calls only those. All six until the class is known. Overrides
  // are public, so that AddComponent can see them.
  enum ContactCallback : uint8_t {
    kCollisionEnter = 1,
    kCollisionStay = 2,
    kCollisionExit = 4,
    kTriggerEnter = 8,
    kTriggerStay = 16,
    kTriggerExit = 32,
  };
  template <class T>
  static constexpr uint8_t ContactCallbacksOf();
  uint8_t contactCallbacks() const { return contact_callbacks_; }

 private:
  friend class GameObject;
  friend class World;
  friend void Destroy(Object* object, float delay_seconds);
  friend void DestroyImmediate(Object* object);
  friend void DontDestroyOnLoad(GameObject* object);

  GameObject* game_object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool on_enabled_ = false;  // OnEnable was called and OnDisable not yet
  bool destroyed_ = false;   // OnDestroy ran or is due at the end of the frame
  uint8_t contact_callbacks_ = 0x3f;
};

// A member pointer names the class that declares the function it reaches: Component's own
// unless T or a class between overrides it.
template <class T>
constexpr uint8_t Component::ContactCallbacksOf() {
  auto bit = []<class Own, class Base>(Own, Base, uint8_t b) -> uint8_t {
    return std::is_same_v<Own, Base> ? 0 : b;
  };
  return bit(&T::OnCollisionEnter2D, &Component::OnCollisionEnter2D, kCollisionEnter) |
         bit(&T::OnCollisionStay2D, &Component::OnCollisionStay2D, kCollisionStay) |
         bit(&T::OnCollisionExit2D, &Component::OnCollisionExit2D, kCollisionExit) |
         bit(&T::OnTriggerEnter2D, &Component::OnTriggerEnter2D, kTriggerEnter) |
         bit(&T::OnTriggerStay2D, &Component::OnTriggerStay2D, kTriggerStay) |
         bit(&T::OnTriggerExit2D, &Component::OnTriggerExit2D, kTriggerExit);
}

}  // namespace eng

#include "engine/core/game_object.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
  return game_object_->GetComponent<T>();
}
}  // namespace eng
