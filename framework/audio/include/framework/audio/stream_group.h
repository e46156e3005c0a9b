// The game's names for the default audio groups, by their index in the settings' group list.
#pragma once

#include <cstdint>

namespace Tesk {

enum class StreamGroup : int32_t { FX = 0, VOICE = 1, MUSIC = 2 };

}  // namespace Tesk
