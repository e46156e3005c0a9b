// The persistent host of the framework's services: one scene object that survives every
// scene load, created on first use.
#pragma once

#include <string_view>

#include "engine/core/game_object.h"

namespace Tesk {

class ServiceContainer {
 public:
  static eng::GameObject* hostObject();
  template <class T>
  static T* AddComponent() {
    return hostObject()->AddComponent<T>();
  }
  // A copy of the named template under the host, its local placement kept; null when missing.
  static eng::GameObject* Instantiate(std::string_view template_name);
  // Under the service canvas; `first` puts it beneath the other service panels.
  // Until the service canvas exists this places the copy under the host.
  static eng::GameObject* InstantiateUI(std::string_view template_name, bool first = false);
  static bool IsContainer(const eng::Object* object);
};

}  // namespace Tesk
