/*
 * Forwards analytics events to the engine's own analytics service. Subscrbe sets the tracking
 * options and registers Log with AnalyticsManager, which then calls Log for each event it
 * dispatches. A screen event is reduced to its screen name, while other events keep all their
 * fields.
 */
#include "framework/services/analytics_engine_log.h"

#include "engine/core/application.h"
#include "framework/core/awake_static.h"
#include "framework/core/tesk_debug.h"
#include "framework/services/analytics_manager.h"
#include "framework/services/engine_analytics.h"

namespace Tesk::AnalyticsLog {

using EngineServices::EngineAnalytics;

void AnalyticsEngineLog::Subscrbe() {
  // Comes first because an exception here leaves the options and the handler list untouched; the
  // start-up hook catches and logs it.
  AwakeStatic::Done("AnalyticsEngineLog");
  if (eng::Application::platform() == eng::RuntimePlatform::IPhonePlayer) {
    EngineAnalytics::set_limitUserTracking(true);
    EngineAnalytics::set_deviceStatsEnabled(false);
  }
  AnalyticsManager::EventHandler handler(&Log);
  AnalyticsManager::RemoveOnLogEvent(handler);
  AnalyticsManager::AddOnLogEvent(handler);
}

void AnalyticsEngineLog::Log(const std::string& event_name, const AnalyticsFields& fields) {
  try {
    if (fields.empty()) return EngineAnalytics::CustomEvent(event_name);
    EngineAnalytics::EventData data;
    if (event_name == EnumName(AnalyticsEvents::LogScreen)) {
      const AnalyticsValue* message = FindField(fields, AnalyticsManager::default_field_name);
      data.emplace_back("screen", message ? AnalyticsValueText(*message) : std::string());
      // Returning here leaves the other fields of a screen event unsent.
      return EngineAnalytics::CustomEvent(event_name, data);
    }
    for (const auto& [key, value] : fields) {
      if (const auto* t = std::get_if<std::string>(&value))
        data.emplace_back(key, *t);
      else if (const auto* f = std::get_if<float>(&value))
        data.emplace_back(key, *f);
      else if (const auto* i = std::get_if<int32_t>(&value))
        data.emplace_back(key, *i);
      else
        data.emplace_back(key, AnalyticsValueText(value));
    }
    EngineAnalytics::CustomEvent(event_name, data);
  } catch (...) {
    Utility::TeskDebugExtensions::Exception(Utility::TeskDebug::Analytics, "Engine Analytics");
  }
}

}  // namespace Tesk::AnalyticsLog
