// The framework's log channels: each line is tagged with its channel, and information
// lines can be switched on or off per channel.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

#include "framework/core/catched_exception.h"
#include "framework/core/enum_names.h"

namespace Tesk::Utility {

enum class TeskDebug : int32_t {
  Game = 0,
  ADS = 1,
  Audio = 2,
  Analytics = 3,
  AssetBundles = 4,
  SceneLoader = 6,
  Localization = 7,
};

// A channel's switch: Default leaves the decision to the build and the settings.
enum class DebugMode : uint8_t { Default = 0, On = 1, Off = 2 };

// The settings flags that turn channels on by default.
struct DebugSettingsFlags {
  bool audio_controller_debug = false;
  bool scene_loader_debug = false;
};
using DebugSettingsSource = DebugSettingsFlags (*)();

class TeskDebugExtensions {
 public:
  // Information line, only while the channel is enabled.
  static void Log(TeskDebug type, std::string_view message);
  // Information line naming the class of `target` after the tag.
  template <class T>
  static void Log(TeskDebug type, const T& target, std::string_view message) {
    if (IsEnabled(type)) Info(type, CatchedException::ClassName(typeid(target)), message);
  }
  static void Warning(TeskDebug type, std::string_view message);
  static void Error(TeskDebug type, std::string_view message);
  // Logs `e` (by default the exception being handled) as a caught exception.
  static void Exception(TeskDebug type, std::string_view message,
                        std::exception_ptr e = std::current_exception());

  static bool IsEnabled(TeskDebug type);
  static void SetEnabled(TeskDebug type, bool debugLogMode);
  static DebugMode GetMode(TeskDebug type);
  // Every channel at once; Default returns them all to their defaults.
  static void SetAllModes(DebugMode mode);

  // "Tesk " + channel name + " ► ".
  static std::string GetTag(TeskDebug type);

  // Where the settings flags come from; until the settings set it, their creation values.
  static void SetSettingsSource(DebugSettingsSource source);

 private:
  static void Info(TeskDebug type, std::string_view class_name, std::string_view message);
};

}  // namespace Tesk::Utility

template <>
struct Tesk::EnumNames<Tesk::Utility::TeskDebug> {
  using T = Tesk::Utility::TeskDebug;
  static constexpr EnumEntry<T> entries[] = {
      {T::Game, "Game"},
      {T::ADS, "ADS"},
      {T::Audio, "Audio"},
      {T::Analytics, "Analytics"},
      {T::AssetBundles, "AssetBundles"},
      {T::SceneLoader, "SceneLoader"},
      {T::Localization, "Localization"},
  };
};
