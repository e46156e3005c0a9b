#include "weather_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "loopback.h"
#include "nlohmann/json.hpp"
#include "weather_dump.h"
#include "weather_fixture.h"

namespace {

using W = WeatherConditions;
using Clock = std::chrono::steady_clock;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// The two services on one loopback server; each answers as the test tells it.
class WeatherServiceTest : public test::WeatherTest {
 protected:
  enum class Answer { Ok, Fail, Garbage, Huge };

  void SetUp() override {
    test::WeatherTest::SetUp();
    server_.routes().Get("/json", [this](const httplib::Request&, httplib::Response& res) {
      ++location_hits;
      Respond(location_answer.load(), res);
    });
    server_.routes().Get("/data/2.5/weather",
                         [this](const httplib::Request& req, httplib::Response& res) {
                           std::lock_guard lock(mutex_);
                           weather_queries.push_back(req.params);
                           Respond(weather_answer.load(), res);
                         });
    server_.Start();
    auto& settings = Tesk::TeskSettings::settings();
    settings.weather_location_url = server_.Url("");
    settings.weather_service_url = server_.Url("/");
    settings.weather_api_key = kKey;
    SetClock("2024-07-10T12:00");
    weather->bad_weather_chance = 1;  // a random weather is never clear here
  }

  static void Respond(Answer answer, httplib::Response& res) {
    switch (answer) {
      case Answer::Ok:
        res.set_content("{\"status\":\"success\"}", "application/json");
        break;
      case Answer::Fail:
        res.status = 503;
        break;
      case Answer::Garbage:
        res.set_content(std::string("\x00\xff{[", 4), "text/plain");
        break;
      case Answer::Huge:
        res.set_content(std::string(1 << 20, 'x'), "text/plain");
        break;
    }
  }

  void AddLocationManager() {
    manager = eng::GameObject::Create("Location")->AddComponent<LocationManager>();
  }
  // Frames (1 ms of real time apart, 0.02 s of engine time each) until `done`, at most
  // `max_frames`; notes the longest frame, which no service may hold up.
  bool RunUntil(const std::function<bool()>& done, int max_frames = 5000) {
    auto frame_start = Clock::now();
    return FramesUntil(done, max_frames, [&] {
      longest_frame = std::max(longest_frame,
                               std::chrono::duration<double>(Clock::now() - frame_start).count());
      test::LetThreadsRun();
      frame_start = Clock::now();
    });
  }
  size_t WeatherQueries() {
    std::lock_guard lock(mutex_);
    return weather_queries.size();
  }

  test::LoopbackServer server_;
  std::atomic<Answer> location_answer = Answer::Ok, weather_answer = Answer::Ok;
  std::atomic<int> location_hits = 0;
  std::mutex mutex_;
  std::vector<httplib::Params> weather_queries;
  LocationManager* manager = nullptr;
  double longest_frame = 0;
};

TEST_F(WeatherServiceTest, ALocationAnswerLeadsToOneWeatherRequestAndClearWeather) {
  weather->ActualWeather = weather->Weather = W::Rain;
  for (Answer location : {Answer::Ok, Answer::Garbage}) {  // the answer is not read
    location_answer = location;
    weather_queries.clear();
    weather->ActualWeather = weather->Weather = W::Rain;
    AddLocationManager();
    ASSERT_TRUE(RunUntil([&] { return WeatherQueries() == 1 && weather->Weather == W::Clear; }));
    EXPECT_TRUE(manager->Answered);
    EXPECT_EQ(weather->ActualWeather, W::Clear);
    Frames(200);  // no more attempts after an answer
    EXPECT_EQ(manager->Attempts, 1);
    EXPECT_EQ(WeatherQueries(), 1u);
    eng::DestroyImmediate(manager->gameObject());
  }
  const httplib::Params& query = weather_queries[0];
  EXPECT_EQ(query.find("lat")->second, "");
  EXPECT_EQ(query.find("lon")->second, "");
  EXPECT_EQ(query.find("APPID")->second, kKey);
}

TEST_F(WeatherServiceTest, FailedLocationAttemptsRetrySixTimesAtLeastTwoSecondsApart) {
  for (Answer answer : {Answer::Fail, Answer::Huge}) {
    location_answer = answer;
    location_hits = 0;
    AddLocationManager();
    std::vector<float> started;
    int seen = 0;
    const float t0 = eng::Time::unscaledTime();
    RunUntil(
        [&] {
          if (manager->requestsStarted() > seen) {
            seen = manager->requestsStarted();
            started.push_back(eng::Time::unscaledTime());
          }
          return eng::Time::unscaledTime() - t0 > 20;
        },
        10000);
    ASSERT_EQ(started.size(), 6u);
    for (size_t i = 1; i < started.size(); ++i) EXPECT_GE(started[i] - started[i - 1], 2.0f);
    EXPECT_FALSE(manager->Answered);
    EXPECT_EQ(WeatherQueries(), 0u);
    EXPECT_EQ(weather->Weather, W::Clear);
    EXPECT_EQ(location_hits, 6);
    eng::DestroyImmediate(manager->gameObject());
  }
}

TEST_F(WeatherServiceTest, AFailedWeatherRequestGivesARandomWeather) {
  for (Answer answer : {Answer::Fail, Answer::Huge}) {
    weather->ActualWeather = weather->Weather = W::Clear;
    weather_answer = answer;
    AddLocationManager();
    ASSERT_TRUE(RunUntil([&] { return weather->Weather != W::Clear; }));
    EXPECT_EQ(weather->ActualWeather, weather->Weather);
    EXPECT_EQ(weather->weatherRequests(), 1 + (answer == Answer::Huge));
    eng::DestroyImmediate(manager->gameObject());
  }
}

TEST_F(WeatherServiceTest, SilentServicesNeverHoldTheFrames) {
  test::RawPort silent(true);  // accepts and never answers
  Tesk::TeskSettings::settings().weather_location_url = silent.Url("");
  AddLocationManager();
  ASSERT_TRUE(RunUntil([&] { return eng::Time::unscaledTime() > 13; }));
  EXPECT_EQ(manager->requestsStarted(), 6);  // a pending attempt holds back none
  EXPECT_LT(longest_frame, 0.25);
  weather->Init();
  weather->Process();
  EXPECT_EQ(weather->Weather, W::Clear);
}

TEST_F(WeatherServiceTest, OfflineAsksNothingAndTheSkyStaysClear) {
  eng::Application::SetOffline(true);
  AddLocationManager();
  Frames(400);
  EXPECT_EQ(location_hits, 0);
  EXPECT_EQ(manager->requestsStarted(), 0);
  weather->Init();
  weather->Process();
  EXPECT_EQ(weather->Weather, W::Clear);
  nlohmann::json state = WeatherState();
  EXPECT_EQ(state["location_attempts"], 0);
  EXPECT_EQ(state["location_answered"], false);
  EXPECT_EQ(state["weather"], "Clear");
}

TEST_F(WeatherServiceTest, QueryValuesAreEscapedAndTheKeyNeverLogged) {
  const std::string key = "k&x=1 #?/%" + std::string(kKey);
  Tesk::TeskSettings::settings().weather_api_key = key;
  EXPECT_EQ(WeatherService::EscapeQueryValue("a b&c=d/é~-._"), "a%20b%26c%3Dd%2F%C3%A9~-._");
  AddLocationManager();
  ASSERT_TRUE(RunUntil([&] { return WeatherQueries() == 1; }));
  Frames(5);
  const httplib::Params& query = weather_queries[0];
  EXPECT_EQ(query.count("x"), 0u);
  EXPECT_EQ(query.find("APPID")->second, key);
  EXPECT_GE(Logged(eng::log::Level::Info, "/data/2.5/weather"), 1);
  for (auto& [level, line] : lines) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  EXPECT_EQ(WeatherState().dump().find(kKey), std::string::npos);
}

TEST_F(WeatherServiceTest, TheDumpShowsTheSkyAndTheRequests) {
  SetClock("2024-07-10T23:00");
  AddLocationManager();
  ASSERT_TRUE(RunUntil([&] { return WeatherQueries() == 1; }));
  Frames(3);
  weather->Init();
  nlohmann::json state = eng::Engine::DumpState()["weather"];
  EXPECT_EQ(state["period"], "Night");
  EXPECT_EQ(state["weather"], "Clear");
  EXPECT_EQ(state["actual_weather"], "Clear");
  EXPECT_EQ(state["sun"]["enabled"], false);
  EXPECT_EQ(state["moon"]["enabled"], true);
  EXPECT_NEAR(state["moon"]["x"].get<float>(), weather->Moon.position.x, 1e-5);
  EXPECT_EQ(state["sky_color"].size(), 4u);
  EXPECT_NEAR(state["sun_intensity"].get<float>(), 0.08f, 1e-5);
  EXPECT_NEAR(state["foreground_intensity"].get<float>(), 0.32f, 1e-5);
  EXPECT_EQ(state["effect"], "None");
  EXPECT_EQ(state["thunder_chance"], 0);
  EXPECT_EQ(state["location_attempts"], 1);
  EXPECT_EQ(state["location_answered"], true);
  EXPECT_EQ(state["weather_requests"], 1);
}

}  // namespace
