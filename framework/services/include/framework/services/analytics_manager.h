// The analytics facade: any part of the product records a named event with a few named
// values here. The facade checks the event and raises it for the sinks, which forward it
// to a service; only phones and tablets dispatch events. Screen changes are recorded as
// "LogScreen" events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/delegate.h"
#include "framework/core/enum_names.h"
#include "framework/services/analytics_events.h"
#include "framework/services/analytics_fields.h"

namespace eng {
class Scene;
}

namespace Tesk {

class AnalyticsManager {
 public:
  static constexpr char field_separator = ';';
  static constexpr char value_separator = ':';
  static constexpr size_t event_name_limit = 40;  // characters
  static constexpr std::string_view default_field_name = "message";
  static constexpr std::string_view debug_mode_editor_prefs = "analyticsdebugmodeeditro";

  using EventHandler = Delegate<void(const std::string& event_name, const AnalyticsFields& fields)>;
  // May rename a screen before it is logged; an empty name is not logged.
  using ScreenViewHandler = Delegate<void(std::string& message, eng::Scene* scene)>;

  // The one dispatching operation. A name that is empty, longer than 40 characters, or that
  // (like a field name) holds a blank, ':' or '.', is logged and the event dropped.
  static void Log(std::string_view event_name, const AnalyticsFields& fields);
  // {"message": value}, or no fields for an empty value.
  static void Log(std::string_view event_name, AnalyticsValue value);
  static void Log(AnalyticsEvents event, AnalyticsValue value) {
    Log(EnumName(event), std::move(value));
  }
  static void Log(std::string_view event_name, std::string_view field_name, AnalyticsValue value);
  static void Log(AnalyticsEvents event, std::string_view field_name, AnalyticsValue value) {
    Log(EnumName(event), field_name, std::move(value));
  }
  // The fields written compactly, as "name:value;name:value".
  static void LogEvent(std::string_view event, std::string_view message);
  static void LogEvent(AnalyticsEvents event, std::string_view message) {
    LogEvent(EnumName(event), message);
  }

  // "id:12;place:menu;0.5" gives id = 12, place = "menu", message = "0.5". A value of
  // digits becomes a whole number, with one '.' a number; anything else stays text.
  static AnalyticsFields ConvertStringToFieldss(std::string_view message);
  static std::string ConvertFieldsToString(const AnalyticsFields& fields);

  static void AddOnLogEvent(const EventHandler& handler);
  static void RemoveOnLogEvent(const EventHandler& handler);
  static void AddOnScreenViewLog(const ScreenViewHandler& handler);
  static void RemoveOnScreenViewLog(const ScreenViewHandler& handler);
  static size_t logEventHandlerCount();

  // Appended to screen names when above 0; 0 until set.
  static int32_t game_mode();
  static void set_game_mode(int32_t mode);

  // Starts listening to active-scene changes, once; every other operation does it too.
  static void ListenToScreens();

 private:
  static void OnActiveSceneChanged(eng::Scene* current, eng::Scene* next);
};

}  // namespace Tesk
