#include "game/shell/game_settings.h"

#include "framework/audio/audio_controller.h"
#include "framework/audio/vibration.h"

using Tesk::AudioController;
using Tesk::StreamGroup;
using Tesk::Audio::AudioControllerBase;

bool GameSettings::IsSoundsEnabled() {
  return !AudioController::GetGroup(StreamGroup::FX).IsMuted();
}

void GameSettings::EnableSounds(bool enabled) {
  AudioControllerBase::MuteAllStreams(!enabled, true);
}

float GameSettings::GetSoundsVol() { return AudioController::GetGroup(StreamGroup::FX).Volume(); }

void GameSettings::SetSoundsVol(float volume) {
  AudioController::GetGroup(StreamGroup::FX).SetVolume(volume, true);
}

float GameSettings::GetMusicVol() { return AudioController::GetGroup(StreamGroup::MUSIC).Volume(); }

void GameSettings::SetMusicVol(float volume) {
  AudioController::GetGroup(StreamGroup::MUSIC).SetVolume(volume, true);
}

bool GameSettings::IsVibroEnabled() { return Tesk::Vibration::IsEnabled(); }

void GameSettings::EnableVibro(bool enabled) { Tesk::Vibration::SetEnabled(enabled, true); }

void GameSettings::AddOnSoundsVolumeChanged(VolumeHandler handler) {
  AudioController::GetGroup(StreamGroup::FX).OnGroupVolumeChanged.Add(handler);
}
void GameSettings::RemoveOnSoundsVolumeChanged(const VolumeHandler& handler) {
  AudioController::GetGroup(StreamGroup::FX).OnGroupVolumeChanged.Remove(handler);
}
void GameSettings::AddOnMusicVolumeChanged(VolumeHandler handler) {
  AudioController::GetGroup(StreamGroup::MUSIC).OnGroupVolumeChanged.Add(handler);
}
void GameSettings::RemoveOnMusicVolumeChanged(const VolumeHandler& handler) {
  AudioController::GetGroup(StreamGroup::MUSIC).OnGroupVolumeChanged.Remove(handler);
}
void GameSettings::AddOnVibroEnabled(SwitchHandler handler) {
  Tesk::Vibration::AddOnVibroEnabled(std::move(handler));
}
void GameSettings::RemoveOnVibroEnabled(const SwitchHandler& handler) {
  Tesk::Vibration::RemoveOnVibroEnabled(handler);
}
