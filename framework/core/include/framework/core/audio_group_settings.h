// The fixed rules of one audio group: music-like, solo, and its volume factor.
#pragma once

#include <string>

namespace Tesk::Audio {

struct AudioGroupSettings {
  static constexpr int FX = 0;
  static constexpr int VOICE = 1;
  static constexpr int MUSIC = 2;

  bool isMusicLike = false;  // follows the music switches rather than the sound ones
  bool isSoloGroup = false;  // plays one sound at a time
  float volume_multiplier = 1;

  // "FX", "VOICE", "MUSIC", otherwise "Id " and the index: the key of the group's stored state.
  static std::string GetDefaultNameGroup(int index);

  bool operator==(const AudioGroupSettings&) const = default;
};

}  // namespace Tesk::Audio
