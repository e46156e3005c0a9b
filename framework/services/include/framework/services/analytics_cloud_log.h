// The analytics sink of the cloud services: forwards every event to the cloud analytics
// service, and screen views to its standard screen-view event for a sample of sessions.
#pragma once

#include <string>
#include <string_view>

#include "framework/services/analytics_fields.h"
#include "framework/services/cloud_analytics.h"

namespace Tesk::AnalyticsLog {

class AnalyticsCloudLog {
 public:
  // The remote setting of how many sessions share one that reports screen views. Its
  // first letter is the Cyrillic capital Es (U+0421), as the remote settings spell it.
  static constexpr std::string_view screenViewReduceKey = "\u0421uttingScreenViewEvent";
  static constexpr int screenViewReduceFactor = 10;
  // Whether this session reports screen views; true until first drawn.
  static bool collectScreenView();
  static void set_collectScreenView(bool collect);

  // Start-up hook: subscribes to the facade (once, however often it runs) and to updates
  // of the remote settings.
  static void Subscribe();
  // Draws again whether this session reports screen views: with the remote value n, always
  // for n <= 1, otherwise with chance 1/n.
  static void RefreshCollectScreenViewEvent();
  static void Log(const std::string& event_name, const AnalyticsFields& fields);
  // Whole numbers as 32-bit, numbers as doubles, anything else as text trimmed and cut to
  // 100 characters; an absent value is the whole number 0.
  static CloudServices::Parameter GetParameter(std::string_view name, const AnalyticsValue& value);
};

}  // namespace Tesk::AnalyticsLog
