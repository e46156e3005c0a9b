// The voice clip of a name in the current language, for framework code.
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"

namespace Tesk::Audio {

class LanguageAudio {
 public:
  // The language's clip, else the shared one; `multilanguage` makes no difference.
  static eng::AudioClipPtr GetSoundByName(std::string_view name, bool multilanguage = true);
};

}  // namespace Tesk::Audio
