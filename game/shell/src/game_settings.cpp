/*
 * Forwards the game's sound, music and vibration settings to the framework and keeps no copy of
 * any value. Volumes are read, set and watched per stream group, effects apart from music, while
 * the sound switch acts on all streams at once. Removing a handler takes the handler itself, so
 * whoever adds one has to keep it or be able to build it again.
 */
#include "game/shell/game_settings.h"

#include "framework/audio/audio_controller.h"
#include "framework/audio/vibration.h"

using Tesk::AudioController;
using Tesk::StreamGroup;
using Tesk::Audio::AudioControllerBase;

bool GameSettings::IsSoundsEnabled() {
  // Only the effects group is asked, so the answer says nothing about a music group muted on its
  // own.
  return !AudioController::GetGroup(StreamGroup::FX).IsMuted();
}

void GameSettings::EnableSounds(bool enabled) {
  // The flag is inverted because the framework asks whether to mute: enabling sounds passes false.
  AudioControllerBase::MuteAllStreams(!enabled, true);
}

float GameSettings::GetSoundsVolume() {
  return AudioController::GetGroup(StreamGroup::FX).Volume();
}

void GameSettings::SetSoundsVolume(float volume) {
  AudioController::GetGroup(StreamGroup::FX).SetVolume(volume, true);
}

float GameSettings::GetMusicVolume() {
  return AudioController::GetGroup(StreamGroup::MUSIC).Volume();
}

void GameSettings::SetMusicVolume(float volume) {
  AudioController::GetGroup(StreamGroup::MUSIC).SetVolume(volume, true);
}

bool GameSettings::IsVibrationEnabled() { return Tesk::Vibration::IsEnabled(); }

void GameSettings::EnableVibration(bool enabled) { Tesk::Vibration::SetEnabled(enabled, true); }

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
void GameSettings::AddOnVibrationEnabled(SwitchHandler handler) {
  Tesk::Vibration::AddOnVibroEnabled(std::move(handler));
}
void GameSettings::RemoveOnVibrationEnabled(const SwitchHandler& handler) {
  Tesk::Vibration::RemoveOnVibroEnabled(handler);
}
