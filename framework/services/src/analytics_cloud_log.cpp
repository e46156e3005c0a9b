/*
 * Forwards analytics events to the cloud analytics service after shortening long names and text.
 * Subscribe registers Log with AnalyticsManager, which then calls it for each event it dispatches;
 * Log turns the fields into typed parameters through GetParameter and sends screen events under
 * the service's own event name. Whether screen events with fields are forwarded depends on one
 * process-wide flag, decided when subscribing and again whenever the remote settings report an
 * update.
 */
#include "framework/services/analytics_cloud_log.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "framework/core/catched_exception.h"
#include "framework/services/analytics_manager.h"
#include "framework/services/engine_analytics.h"

namespace Tesk::AnalyticsLog {
namespace {

constexpr size_t kEventNameLimit = 40;
constexpr size_t kTextLimit = 100;

struct State {
  bool collect_screen_view = true;
};

State& S() { return eng::ProcessState::Get<State>(); }

std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\r\n\v\f";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The first `n` characters of UTF-8 text.
std::string_view Cut(std::string_view utf8, size_t n) {
  size_t count = 0;
  // Only the first byte of a character is counted, so the cut cannot land inside a multi-byte
  // character. With n = 40, the 41st such byte ends the result; shorter text comes back whole.
  for (size_t i = 0; i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && count++ == n)
      return utf8.substr(0, i);
  return utf8;
}

}  // namespace

void AnalyticsCloudLog::Subscribe() {
  eng::log::Info("AnalyticsCloudLog: analytics events go to the cloud services");
  AnalyticsManager::EventHandler handler(&Log);
  // Removing first keeps a repeated Subscribe from leaving Log in the list twice, which would send
  // each event twice.
  AnalyticsManager::RemoveOnLogEvent(handler);
  AnalyticsManager::AddOnLogEvent(handler);
  RefreshCollectScreenViewEvent();
  EngineServices::RemoteSettings::AddOnUpdated(Delegate<void()>(&RefreshCollectScreenViewEvent));
}

bool AnalyticsCloudLog::collectScreenView() { return S().collect_screen_view; }
void AnalyticsCloudLog::set_collectScreenView(bool collect) { S().collect_screen_view = collect; }

void AnalyticsCloudLog::RefreshCollectScreenViewEvent() {
  int n = EngineServices::RemoteSettings::GetInt(screenViewReduceKey, screenViewReduceFactor);
  // A factor of 1 or less collects without a draw. Above that only a drawn 1 collects, so a factor
  // of 4 calls Range(1, 5) and drops the screen views on other results.
  S().collect_screen_view = n <= 1 || eng::Random::Range(1, n + 1) == 1;
}

CloudServices::Parameter AnalyticsCloudLog::GetParameter(std::string_view name,
                                                         const AnalyticsValue& value) {
  // The starting integer 0 is what a value holding nothing is sent as, since no branch below
  // matches it.
  CloudServices::Parameter p{std::string(name), int64_t(0)};
  if (const auto* i = std::get_if<int32_t>(&value))
    p.value = int64_t(*i);
  else if (const auto* l = std::get_if<int64_t>(&value))
    p.value = int64_t(int32_t(*l));
  else if (const auto* f = std::get_if<float>(&value))
    p.value = double(*f);
  else if (const auto* d = std::get_if<double>(&value))
    p.value = *d;
  else if (const auto* t = std::get_if<std::string>(&value))
    p.value = std::string(Cut(Trim(*t), kTextLimit));
  return p;
}

void AnalyticsCloudLog::Log(const std::string& event_name, const AnalyticsFields& fields) {
  using CloudServices::CloudAnalytics;
  try {
    std::string_view name = Cut(event_name, kEventNameLimit);
    if (fields.empty()) return CloudAnalytics::LogEvent(name);
    std::vector<CloudServices::Parameter> parameters;
    if (name != EnumName(AnalyticsEvents::LogScreen)) {
      for (const auto& [key, value] : fields) parameters.push_back(GetParameter(key, value));
      return CloudAnalytics::LogEvent(name, parameters);
    }
    if (!S().collect_screen_view) return;
    const AnalyticsValue* message = FindField(fields, AnalyticsManager::default_field_name);
    parameters.push_back({std::string(CloudAnalytics::ParameterScreenClass), "game.scene"});
    parameters.push_back({std::string(CloudAnalytics::ParameterScreenName),
                          message ? AnalyticsValueText(*message) : std::string()});
    // The default field has already gone out as the screen name, so it is left out here.
    for (const auto& [key, value] : fields)
      if (key != AnalyticsManager::default_field_name)
        parameters.push_back(GetParameter(key, value));
    CloudAnalytics::LogEvent(CloudAnalytics::EventScreenView, parameters);
  } catch (...) {
    CatchedException::Log("AnalyticsCloudLog");
  }
}

}  // namespace Tesk::AnalyticsLog
