/*
 * Builds the audio section of the engine's dump, once AddAudioDumpSection has registered it: each
 * group's volume and mute state, and the name and group of every stream that is playing.
 */
#include "framework/audio/audio_dump.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "framework/audio/audio_controller_base.h"
#include "audio_stream.h"

namespace Tesk::Audio {

nlohmann::json AudioGroupsState() {
  nlohmann::json groups = nlohmann::json::array(), sounds = nlohmann::json::array();
  // Asking for the groups sets up the audio state if need be, so the stored main volume is applied
  // before it is read below.
  for (auto* group : AudioControllerBase::GetGroups()) {
    groups.push_back(
        {{"name", group->name()}, {"volume", group->Volume()}, {"mute", group->IsMuted()}});
    for (auto& stream : group->streams())
      if (stream->isPlaying())
        sounds.push_back({{"name", stream->GetClipName()}, {"group", group->name()}});
  }
  return {{"main_volume", eng::AudioListener::volume()},
          {"paused", eng::AudioListener::pause()},
          {"groups", groups},
          {"playing", sounds}};
}

void AddAudioDumpSection() { eng::Engine::AddDumpSection("audio_groups", &AudioGroupsState); }

}  // namespace Tesk::Audio
