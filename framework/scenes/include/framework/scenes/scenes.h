// The scenes the game may address, by the names they carry in the build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/enum_names.h"

namespace Tesk {

enum class Scenes : int32_t {
  None = 0,
  MainMenu = 1,
  RateMeScene = 2,
  HomeADSBox = 4,
  NewAdsDemo = 5,
  game = 6,
};

// The enumeration value whose name matches `scene_name` ignoring case; None for any other.
Scenes SceneFromName(std::string_view scene_name);
// The scene name of `scene`.
std::string SceneName(Scenes scene);

}  // namespace Tesk

template <>
struct Tesk::EnumNames<Tesk::Scenes> {
  using T = Tesk::Scenes;
  static constexpr EnumEntry<T> entries[] = {{T::None, "None"},
                                             {T::MainMenu, "MainMenu"},
                                             {T::RateMeScene, "RateMeScene"},
                                             {T::HomeADSBox, "HomeADSBox"},
                                             {T::NewAdsDemo, "NewAdsDemo"},
                                             {T::game, "game"}};
};
