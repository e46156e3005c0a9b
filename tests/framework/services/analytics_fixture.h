// Analytics on a stand-in phone: both sinks subscribed, and the JSON lines they leave in
// the data folder read back.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "event_lines_file.h"
#include "framework/services/analytics_cloud_log.h"
#include "framework/services/analytics_engine_log.h"
#include "framework/services/analytics_manager.h"
#include "framework/services/engine_analytics.h"
#include "support/engine_fixture.h"

namespace test {

class AnalyticsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Application::SetPlatform(eng::RuntimePlatform::Android);
    Tesk::EngineServices::RemoteSettings::Update({});
    Tesk::AnalyticsLog::AnalyticsEngineLog::Subscrbe();
    Tesk::AnalyticsLog::AnalyticsCloudLog::Subscribe();
  }
  // The records a stand-in service wrote, one per line.
  static std::vector<nlohmann::json> Sent(std::string_view file_name) {
    std::vector<nlohmann::json> records;
    std::ifstream in(Tesk::AnalyticsFilePath(file_name));
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
    return records;
  }
  static std::vector<nlohmann::json> Cloud() { return Sent("cloud.jsonl"); }
  static std::vector<nlohmann::json> EngineSink() { return Sent("engine.jsonl"); }
};

}  // namespace test
