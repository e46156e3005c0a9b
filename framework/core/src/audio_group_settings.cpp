/*
 * Turns an audio group's index into its default name; an index n without a fixed name gives "Id
 * n".
 */
#include "framework/core/audio_group_settings.h"

namespace Tesk::Audio {

std::string AudioGroupSettings::GetDefaultNameGroup(int index) {
  switch (index) {
    case FX:
      return "FX";
    case VOICE:
      return "VOICE";
    case MUSIC:
      return "MUSIC";
    default:
      return "Id " + std::to_string(index);
  }
}

}  // namespace Tesk::Audio
