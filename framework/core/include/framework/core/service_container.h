// The persistent host of the framework's services: one scene object that survives every
// scene load, and under it the service canvas on which service panels draw, each created on
// first use.
#pragma once

#include <string_view>

#include "engine/core/game_object.h"

namespace Tesk {

class ServiceContainer {
 public:
  // The host object "ServiceContainer", made when absent (never made, or destroyed).
  static eng::GameObject* hostObject();
  // The root of the service canvas "ServiceCanvas", a child of the host, made when absent.
  static eng::Transform* canvas();

  template <class T>
  static T* AddComponent() {
    return hostObject()->AddComponent<T>();
  }
  template <class T>
  static T* AddComponentUI() {
    return canvas()->gameObject()->AddComponent<T>();
  }
  // A copy of the named template under the host, its local placement kept; null when missing.
  static eng::GameObject* Instantiate(std::string_view template_name);
  // A copy under the service canvas; `first` puts it beneath the other service panels.
  static eng::GameObject* InstantiateUI(std::string_view template_name, bool first = false);

  static bool IsContainer(const eng::Object* object);
  // The host and whether the canvas exist, without making them.
  static eng::GameObject* existingHost();
  static bool hasCanvas();
};

}  // namespace Tesk
