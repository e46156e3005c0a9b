// The scene management's lines on the SceneLoader channel: information lines only while the
// channel is on; errors, warnings and caught exceptions always.
#pragma once

#include <string_view>

#include "framework/core/tesk_debug.h"

namespace Tesk::SceneManagement::SceneLog {

inline void Line(std::string_view message) {
  using Utility::TeskDebug;
  if (Utility::TeskDebugExtensions::IsEnabled(TeskDebug::SceneLoader))
    Utility::TeskDebugExtensions::Log(TeskDebug::SceneLoader, message);
}
inline void Warning(std::string_view message) {
  Utility::TeskDebugExtensions::Warning(Utility::TeskDebug::SceneLoader, message);
}
inline void Error(std::string_view message) {
  Utility::TeskDebugExtensions::Error(Utility::TeskDebug::SceneLoader, message);
}
// Logs the exception being handled under `label`.
inline void Exception(std::string_view label) {
  Utility::TeskDebugExtensions::Exception(Utility::TeskDebug::SceneLoader, label);
}

}  // namespace Tesk::SceneManagement::SceneLog
