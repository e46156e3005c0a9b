/*
 * Fills the hidden menu with this product's entries by registering functions that the menu can
 * call later. Toggle builders receive a row to put a switch in, read the current setting for its
 * first state and write changes straight back through the callback. Build-info functions append
 * text to a string instead. Nothing is cached here, so a toggle's state is as fresh as the call
 * that built it.
 */
#include "hidden_menu_extensions.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/scene.h"
#include "framework/audio/audio_controller.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_stream_container.h"
#include "framework/core/tesk_debug.h"
#include "framework/core/tesk_settings.h"
#include "framework/diagnostics/hidden_menu_extensions.h"
#include "framework/diagnostics/quality_settings_menu.h"
#include "framework/platform_services/notification_menu.h"
#include "framework/ui/canvas_constructor.h"
#include "game/gameplay/rate_me_offer.h"

namespace app {
namespace {

using Tesk::CanvasConstructor;
using Tesk::ChangeToggle;
using Tesk::Utility::HiddenMenuExtensions;
using Tesk::Utility::TeskDebug;
using Tesk::Utility::TeskDebugExtensions;

// "Debug Tesk": on while the first log channel is; switching sets every channel.
void DebugToggle(eng::Transform* row) {
  // The constexpr reference lets the lambda below use the table without capturing it.
  constexpr auto& channels = Tesk::EnumNames<TeskDebug>::entries;
  CanvasConstructor::AddToggle(row, "Debug Tesk", TeskDebugExtensions::IsEnabled(channels[0].value),
                               [](ChangeToggle*, bool on) {
                                 // Every channel gets the same value, so a mix of enabled and
                                 // disabled channels is lost at the first switch.
                                 for (const auto& channel : channels)
                                   TeskDebugExtensions::SetEnabled(channel.value, on);
                               });
}

void UnlockProgressToggle(eng::Transform* row) {
  CanvasConstructor::AddToggle(
      row, "Unlock progress", Tesk::TeskSettings::isUnlockedProgress(),
      [](ChangeToggle*, bool on) { Tesk::TeskSettings::set_isUnlockedProgress(on); });
}

// "Enable Music": on while the music group is not muted.
void MusicToggle(eng::Transform* row) {
  constexpr auto music = Tesk::StreamGroup::MUSIC;
  // Group numbers count from zero, so the count must exceed the music group's number before
  // GetGroup may be called: for number 1, a count of 1 would throw and 2 would pass.
  if (Tesk::Audio::AudioControllerBase::GroupCount() <= int(music))
    throw std::runtime_error("the settings have no music group");
  bool on = !Tesk::AudioController::GetGroup(music).IsMuted();
  CanvasConstructor::AddToggle(row, "Enable Music", on, [](ChangeToggle*, bool enabled) {
    // The switch says "enabled" while the controller stores "muted", hence the negation here and
    // in the initial state above.
    Tesk::AudioController::MuteStreams(music, !enabled);
  });
}

// When the rate-me panel is offered between scenes, and how often.
void RateMeLine(std::string& text) {
  text += "Rate Me ";
  auto offer = std::make_shared<RateMePlugin::RateMeOffer>();
  if (!offer) {
    text += "is <b>not defined!</b>\n";
    return;
  }
  if (offer->IsEmpty()) {
    text += "is <b>disabled!</b>\n";
    return;
  }
  text += "after: <b>";
  // A null list leaves the bold tags with nothing between them. Each name brings its own trailing
  // space, which also separates the last one from the word "scenes".
  if (const auto* scenes = offer->ScenesList())
    for (const std::string& scene : *scenes) text += scene + " ";
  text += "</b>scenes. ";
  eng::Scene* active = eng::SceneManager::GetActiveScene();
  // The interval belongs to the scene that is active when the line is built; without one, a
  // default name is passed instead of following a null pointer.
  float interval = offer->Interval(active ? active->name() : std::string());
  // The largest float marks an offer made once per session. It has to be caught before the cast,
  // because converting it to int is undefined. Other values lose their fraction: 90.7 is shown as
  // 90.
  if (interval == std::numeric_limits<float>::max())
    text += "<b>Once per session</b>";
  else
    text += "With interval: <b>" + std::to_string(int(interval)) + "</b> sec";
  text += "\n";
}

}  // namespace

// Each entry has a string key, a number and a function. The debug switch alone has 100; the others
// share 0.
void RegisterHiddenMenuExtensions() {
  HiddenMenuExtensions::AddUtility("Tesk.Utility.TeskDebugExtensions.DebugToggle", 100,
                                   &DebugToggle);
  HiddenMenuExtensions::AddUtility("Tesk.TeskSettings.UnlockProgressToggle", 0,
                                   &UnlockProgressToggle);
  HiddenMenuExtensions::AddUtility("Tesk.AudioController.MusicToggle", 0, &MusicToggle);
  HiddenMenuExtensions::AddBuildInfo("Tesk.RateMePlugin.RateMeModule.RateMeLine", 0, &RateMeLine);
  HiddenMenuExtensions::AddGUILine("Tesk.QualitySettingsMenu.QualitySettingsMenuLine", 0,
                                   &Tesk::QualitySettingsMenuLine);
  HiddenMenuExtensions::AddUtility("Tesk.NativeNotifications.TestPushButton", 0,
                                   &Tesk::TestPushButton);
  HiddenMenuExtensions::AddBuildInfo("Tesk.NativeNotifications.ScheduledNotificationsLine", 0,
                                     &Tesk::ScheduledNotificationsLine);
}

}  // namespace app
