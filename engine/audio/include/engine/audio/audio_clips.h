// Sound files decoded into clips (WAV, OGG and the other formats libsndfile reads), one by
// one or a folder at a time, cached by path. A clip's file is decoded on the clip's first use
// (its length, format or samples). A missing or unreadable file gives an empty clip (length
// 0, plays nothing) and one log line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng::AudioClips {

// `path` is absolute or relative to the assets folder; the clip is named after the file
// without its extension ("Sounds/kick.ogg" gives "kick"). Later loads of the same path
// return the same clip.
AudioClipPtr Load(std::string_view path);
// The sound files directly in a folder (by extension: wav, ogg, flac, aif, aiff), by name.
// A missing folder gives none and a log line.
std::vector<AudioClipPtr> LoadFolder(std::string_view folder);

}  // namespace eng::AudioClips
