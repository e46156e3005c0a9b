// The engine's registry of live components: callback dispatch and deferred destruction.
#pragma once

#include <cstddef>

namespace eng {

class Component;
class Object;

class World {
 public:
  static void Register(Component* c);
  static void Unregister(Component* c);
  static void QueueStart(Component* c);
  // Wakes and enables a component whose object is (or just became) active.
  static void Activate(Component* c);
  static void Deactivate(Component* c);

  static void RunStarts();
  static void RunUpdate();
  static void RunFixedUpdate();
  static void RunLateUpdate();
  static void BroadcastPause(bool paused);
  static void BroadcastFocus(bool focused);
  static void BroadcastQuit();

  // Destroys at the end of this frame (delay 0) or after `delay` scaled seconds.
  static void QueueDestroy(Object* object, float delay);
  static void ProcessDestroys();

  static size_t GameObjectCount();
  static void CountGameObject(int delta);

  // Runs a callback; an exception is logged as caught and goes no further.
  template <class F>
  static void Guard(const char* tag, F&& f) {
    try {
      f();
    } catch (...) {
      LogCaught(tag);
    }
  }

 private:
  static void LogCaught(const char* tag);
};

}  // namespace eng
