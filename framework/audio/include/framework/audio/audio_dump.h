// The audio groups' part of the --dump-state snapshot.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tesk::Audio {

// Each group's volume and mute, and the sounds playing with their names and groups.
nlohmann::json AudioGroupsState();
// Adds AudioGroupsState to the engine's dump as "audio_groups" (the engine's own audio
// output is "audio").
void AddAudioDumpSection();

}  // namespace Tesk::Audio
