/*
 * Keeps the named buses in one per-process list that owns them, making each on its first Get, and
 * passes a volume change on at once to the voices already playing.
 */
#include "engine/audio/audio_bus.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio_system.h"
#include "engine/core/process_state.h"

namespace eng {
namespace {
struct State {
  std::vector<std::unique_ptr<AudioBus>> buses;
};

std::vector<std::unique_ptr<AudioBus>>& Buses() { return ProcessState::Get<State>().buses; }
}  // namespace

AudioBus* AudioBus::Find(std::string_view name) {
  for (auto& bus : Buses())
    if (bus->name() == name) return bus.get();
  return nullptr;
}

AudioBus* AudioBus::Get(std::string_view name) {
  if (AudioBus* bus = Find(name)) return bus;
  return Buses().emplace_back(new AudioBus(name)).get();
}

void AudioBus::set_volume(float volume) {
  // Clamp would let NaN through, as its comparisons are false for it.
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.f, 1.f);
  AudioSystem::RefreshGains();
}

}  // namespace eng
