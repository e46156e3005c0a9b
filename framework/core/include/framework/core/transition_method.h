// How a scene transition fades: the settings' default for the older switch form.
#pragma once

#include <cstdint>

#include "framework/core/enum_names.h"

namespace Tesk::SceneManagement {

enum class TransitionMethod : int32_t { Default = 0, Tween = 1, None = 2 };

}  // namespace Tesk::SceneManagement

template <>
struct Tesk::EnumNames<Tesk::SceneManagement::TransitionMethod> {
  using T = Tesk::SceneManagement::TransitionMethod;
  static constexpr EnumEntry<T> entries[] = {
      {T::Default, "Default"}, {T::Tween, "Tween"}, {T::None, "None"}};
};
