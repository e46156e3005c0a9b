// The game's user settings in one place: sound and music on or off (one shared switch),
// their volumes and vibration. Nothing is kept here: the audio groups and the vibration
// module store the values.
#pragma once

#include "framework/core/delegate.h"

class GameSettings {
 public:
  using VolumeHandler = Tesk::Delegate<void(float)>;
  using SwitchHandler = Tesk::Delegate<void(bool)>;

  static bool IsSoundsEnabled();
  static bool IsMusicEnabled() { return IsSoundsEnabled(); }
  // Mutes or unmutes every group, stored.
  static void EnableSounds(bool enabled);
  static void EnableMusic(bool enabled) { EnableSounds(enabled); }
  static float GetSoundsVolume();
  static void SetSoundsVolume(float volume);  // stored
  static float GetMusicVolume();
  static void SetMusicVolume(float volume);  // stored
  static bool IsVibrationEnabled();
  static void EnableVibration(bool enabled);  // stored

  static void AddOnSoundsVolumeChanged(VolumeHandler handler);
  static void RemoveOnSoundsVolumeChanged(const VolumeHandler& handler);
  static void AddOnMusicVolumeChanged(VolumeHandler handler);
  static void RemoveOnMusicVolumeChanged(const VolumeHandler& handler);
  static void AddOnVibrationEnabled(SwitchHandler handler);
  static void RemoveOnVibrationEnabled(const SwitchHandler& handler);
  // These switches have no source of their own: subscribing does nothing.
  static void AddOnSoundsEnabled(SwitchHandler) {}
  static void RemoveOnSoundsEnabled(const SwitchHandler&) {}
  static void AddOnMusicEnabled(SwitchHandler) {}
  static void RemoveOnMusicEnabled(const SwitchHandler&) {}
};
