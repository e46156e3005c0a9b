// The analytics sink of the engine's own analytics service: every event as a custom event.
#pragma once

#include <string>

#include "framework/services/analytics_fields.h"

namespace Tesk::AnalyticsLog {

class AnalyticsEngineLog {
 public:
  // Start-up hook (gated by the settings): on iOS limits user tracking and device
  // statistics, then subscribes to the facade once, however often it runs.
  static void Subscrbe();
  static void Log(const std::string& event_name, const AnalyticsFields& fields);
};

}  // namespace Tesk::AnalyticsLog
