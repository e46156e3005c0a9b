/*
 * Plays the location and weather services on a loopback server and checks what the game asks, how
 * it reads the answers and what it does when they fail. A test chooses the answers, adds a
 * location manager and runs frames until the effect shows. A good location answer leads to one
 * weather request, whose condition id sets the weather. A failed location is retried and leaves
 * the sky alone, whereas a failed weather request brings a random weather. Server handlers run on
 * other threads, so the answers and recorded queries are shared under a mutex.
 */
#include "weather_service.h"

#include <gtest/gtest.h>

#include "engine/net/query_value.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "loopback.h"
#include "nlohmann/json.hpp"
#include "weather_answers.h"
#include "weather_dump.h"
#include "weather_fixture.h"

namespace {

using W = WeatherConditions;
using Clock = std::chrono::steady_clock;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

constexpr const char* kLocation =
    R"({"status":"success","country":"Germany","city":"Berlin","lat":52.52,"lon":13.405})";
// Id 301 lies in the 300 to 399 row and so means Rain, which differs from the Clear the sky starts
// with.
constexpr const char* kDrizzle = R"({"weather":[{"id":301,"main":"Drizzle"}],"name":"Mitte"})";

// The two services on one loopback server; each answers as the test tells it.
class WeatherServiceTest : public test::WeatherTest {
 protected:
  // Fail is a 503 status. Huge is a body of 1 MiB, which the client is expected to treat as a
  // failed request too.
  enum class Answer { Ok, Fail, Huge };

  void SetUp() override {
    test::WeatherTest::SetUp();
    server_.routes().Get("/json", [this](const httplib::Request&, httplib::Response& res) {
      ++location_hits;
      std::lock_guard lock(mutex_);
      Respond(location_answer, location_body, res);
    });
    server_.routes().Get("/data/2.5/weather",
                         [this](const httplib::Request& req, httplib::Response& res) {
                           std::lock_guard lock(mutex_);
                           // The query is recorded before the answer is sent, so a test that sees
                           // it must still run some frames before the game has the answer.
                           weather_queries.push_back(req.params);
                           Respond(weather_answer, weather_body, res);
                         });
    server_.Start();
    auto& settings = Tesk::TeskSettings::settings();
    // The addresses are taken after Start, when the server is listening. One is given with a
    // closing slash and one without, and both must lead to the right route.
    settings.weather_location_url = server_.Url("");
    settings.weather_service_url = server_.Url("/");
    settings.weather_api_key = kKey;
    SetClock("2024-07-10T12:00");
    weather->bad_weather_chance = 1;  // a random weather is never clear here
  }

  // Called with the mutex held, since the body is passed by reference and a test may replace it at
  // any time.
  static void Respond(Answer answer, const std::string& body, httplib::Response& res) {
    switch (answer) {
      case Answer::Ok:
        res.set_content(body, "application/json");
        break;
      case Answer::Fail:
        res.status = 503;
        break;
      case Answer::Huge:
        res.set_content(std::string(1 << 20, 'x'), "text/plain");
        break;
    }
  }
  // Kind and body change under one lock, so a request never gets the new kind with the old body.
  // The body matters only for Ok.
  void AnswerLocation(Answer answer, std::string body = kLocation) {
    std::lock_guard lock(mutex_);
    location_answer = answer;
    location_body = std::move(body);
  }
  void AnswerWeather(Answer answer, std::string body = kDrizzle) {
    std::lock_guard lock(mutex_);
    weather_answer = answer;
    weather_body = std::move(body);
  }

  // Set the answers before calling this, as the manager starts asking once frames run. A test that
  // loops destroys the old manager first, so that its attempts do not mix with the next one's.
  void AddLocationManager() {
    manager = eng::GameObject::Create("Location")->AddComponent<LocationManager>();
  }
  // Frames (1 ms of real time apart, 0.02 s of engine time each) until `done`, at most
  // `max_frames`; notes the longest frame, which no service may hold up.
  bool RunUntil(const std::function<bool()>& done, int max_frames = 5000) {
    auto frame_start = Clock::now();
    return FramesUntil(done, max_frames, [&] {
      // The time is taken before the pause for other threads and restarted after it, so the pause
      // does not count. The maximum is kept over the whole test.
      longest_frame = std::max(longest_frame,
                               std::chrono::duration<double>(Clock::now() - frame_start).count());
      test::LetThreadsRun();
      frame_start = Clock::now();
    });
  }
  // Frames until the location manager has made all its attempts and the last has ended.
  void RunOutOfAttempts() {
    const float t0 = eng::Time::unscaledTime();
    // Six attempts two seconds apart put the last start at about 10 s; 13 s leaves it time to end.
    // That is some 650 frames, far below the limit.
    RunUntil([&] { return eng::Time::unscaledTime() - t0 > 13; }, 10000);
  }
  size_t WeatherQueries() {
    std::lock_guard lock(mutex_);
    return weather_queries.size();
  }

  test::LoopbackServer server_;
  // Guards the answers, the bodies and weather_queries; location_hits is atomic and needs no lock.
  std::mutex mutex_;
  Answer location_answer = Answer::Ok, weather_answer = Answer::Ok;
  std::string location_body = kLocation, weather_body = kDrizzle;
  std::atomic<int> location_hits = 0;
  std::vector<httplib::Params> weather_queries;
  LocationManager* manager = nullptr;
  double longest_frame = 0;
};

TEST_F(WeatherServiceTest, TheWeatherIsAskedForThePlaceTheLocationAnswerGives) {
  AddLocationManager();
  // Both conditions are needed: the query alone only shows that the request arrived, not that its
  // answer was used.
  ASSERT_TRUE(RunUntil([&] { return WeatherQueries() == 1 && weather->Weather == W::Rain; }));
  EXPECT_TRUE(manager->Answered);
  EXPECT_EQ(manager->IpLocation.lat, "52.52");
  EXPECT_EQ(manager->IpLocation.lon, "13.405");
  EXPECT_EQ(weather->ActualWeather, W::Rain);
  // This is 4 s of engine time, twice the retry gap, so another attempt would have shown up.
  Frames(200);  // no more attempts after an answer
  EXPECT_EQ(manager->Attempts, 1);
  EXPECT_EQ(WeatherQueries(), 1u);
  const httplib::Params& query = weather_queries[0];
  EXPECT_EQ(query.find("lat")->second, "52.52");
  EXPECT_EQ(query.find("lon")->second, "13.405");
  EXPECT_EQ(query.find("APPID")->second, kKey);
  EXPECT_EQ(Logged(eng::log::Level::Info, "weather: located in Berlin"), 1);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "weather:"), 0);
}

// An answer that arrives without what is read from it counts as a failed request, logged
// once however often it comes.
TEST_F(WeatherServiceTest, ALocationAnswerWithoutTheLatitudeAndLongitudeIsAFailure) {
  // In turn: a refusal without coordinates, no longitude, numbers written as strings, a latitude
  // beyond 90, and bytes that are not JSON.
  const char* answers[] = {
      R"({"status":"fail","message":"private range","query":"127.0.0.1"})",
      R"({"lat":52.52,"city":"Berlin"})",
      R"({"lat":"52.52","lon":"13.405"})",
      R"({"lat":152.52,"lon":13.405})",
      "\xff{[",
  };
  for (const char* answer : answers) {
    AnswerLocation(Answer::Ok, answer);
    location_hits = 0;
    AddLocationManager();
    RunOutOfAttempts();
    EXPECT_EQ(location_hits, 6) << answer;  // retried as after any failure
    EXPECT_FALSE(manager->Answered) << answer;
    EXPECT_EQ(manager->IpLocation.lat, "") << answer;
    EXPECT_EQ(WeatherQueries(), 0u) << answer;
    // Without a location no weather is asked for, and no random one is drawn either.
    EXPECT_EQ(weather->Weather, W::Clear) << answer;
    eng::DestroyImmediate(manager->gameObject());
  }
  // Five answers with six attempts each make thirty failures, yet one line is logged.
  EXPECT_EQ(Logged(eng::log::Level::Warning, "weather: the location answer has no lat and lon"), 1);
}

TEST_F(WeatherServiceTest, FailedLocationAttemptsRetrySixTimesAtLeastTwoSecondsApart) {
  for (Answer answer : {Answer::Fail, Answer::Huge}) {
    AnswerLocation(answer);
    location_hits = 0;
    AddLocationManager();
    std::vector<float> started;
    int seen = 0;
    const float t0 = eng::Time::unscaledTime();
    RunUntil(
        [&] {
          // Looks once a frame and notes the time of each new start. Two starts within one frame
          // would leave fewer than six entries and fail the size check.
          if (manager->requestsStarted() > seen) {
            seen = manager->requestsStarted();
            started.push_back(eng::Time::unscaledTime());
          }
          // Runs well past the sixth start, so that a seventh would be caught.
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
  EXPECT_EQ(Logged(eng::log::Level::Warning, "weather: the location request failed: "), 1);
}

TEST_F(WeatherServiceTest, AFailedWeatherRequestGivesARandomWeather) {
  for (Answer answer : {Answer::Fail, Answer::Huge}) {
    // Clear is the one value to wait on: with bad_weather_chance at 1 a draw cannot give it, so
    // any change away from it proves that a draw took place.
    weather->ActualWeather = weather->Weather = W::Clear;
    AnswerWeather(answer);
    AddLocationManager();
    ASSERT_TRUE(RunUntil([&] { return weather->Weather != W::Clear; }));
    EXPECT_EQ(weather->ActualWeather, weather->Weather);
    // The controller outlives the loop and its count keeps growing, so 1 is expected after the
    // first round and 2 after the second.
    EXPECT_EQ(weather->weatherRequests(), 1 + (answer == Answer::Huge));
    eng::DestroyImmediate(manager->gameObject());
  }
  EXPECT_EQ(Logged(eng::log::Level::Warning, "weather: the weather request failed: "), 1);
}

TEST_F(WeatherServiceTest, AWeatherAnswerWithoutAKnownWeatherIdGivesARandomWeather) {
  // These fail at different depths: no list, an empty list, an object in place of the list, an
  // entry without an id, an id written as a string, an id outside every row, and bytes that are
  // not JSON.
  const char* answers[] = {
      R"({"cod":200})",
      R"({"weather":[]})",
      R"({"weather":{"id":800}})",
      R"({"weather":[{"main":"Clear"}]})",
      R"({"weather":[{"id":"800"}]})",
      R"({"weather":[{"id":950}]})",
      "\xff{[",
  };
  for (const char* answer : answers) {
    weather->ActualWeather = weather->Weather = W::Clear;
    AnswerWeather(Answer::Ok, answer);
    AddLocationManager();
    ASSERT_TRUE(RunUntil([&] { return weather->Weather != W::Clear; })) << answer;
    EXPECT_EQ(weather->ActualWeather, weather->Weather) << answer;
    eng::DestroyImmediate(manager->gameObject());
  }
  EXPECT_EQ(weather->weatherRequests(), int(std::size(answers)));
  EXPECT_EQ(Logged(eng::log::Level::Warning, "weather: the weather answer has no known weather id"),
            1);
}

// Every row of the weather service's condition ids, at both of its ends, and ids between rows.
TEST(WeatherIds, MapOntoTheSkysConditions) {
  struct Case {
    int id;
    std::optional<W> conditions;
  };
  // Mind the gaps: 511 is a shower on its own, with nothing known from 505 to 510 or from 512 to
  // 519. Id 800 alone is Clear, and 801 to 804 are Clouds.
  const Case cases[] = {
      {200, W::Thunderstorm}, {232, W::Thunderstorm}, {299, W::Thunderstorm}, {300, W::Rain},
      {399, W::Rain},         {500, W::Rain},         {504, W::Rain},         {511, W::RainShower},
      {520, W::RainShower},   {531, W::RainShower},   {600, W::Snow},         {699, W::Snow},
      {700, W::Fog},          {799, W::Fog},          {800, W::Clear},        {801, W::Clouds},
      {804, W::Clouds},       {0, std::nullopt},      {199, std::nullopt},    {400, std::nullopt},
      {505, std::nullopt},    {510, std::nullopt},    {512, std::nullopt},    {519, std::nullopt},
      {532, std::nullopt},    {805, std::nullopt},    {900, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WeatherAnswers::ConditionsForId(c.id), c.conditions) << c.id;
}

// The latitude and longitude go into the query as the numbers the answer gave, in their
// shortest text; the city is only logged, so nothing in it may break a log line.
TEST(WeatherAnswersTest, TheLocationIsReadAsTheAnswerWritesIt) {
  struct Case {
    const char* body;
    const char* lat;
    const char* lon;
    const char* city;
  };
  // Zero is a valid latitude and not an absent one, and -180 is still in range. A whole number
  // stays without a point, 90.0 keeps its own, and 1e-3 becomes 0.001. A city that is not a string
  // reads as empty, and the line break is taken out of the last one.
  const Case cases[] = {
      {R"({"lat":-33.8688,"lon":151.2093,"city":"Sydney"})", "-33.8688", "151.2093", "Sydney"},
      {R"({"lat":0,"lon":-180})", "0", "-180", ""},
      {R"({"lat":90.0,"lon":1e-3,"city":7})", "90.0", "0.001", ""},
      {R"({"lat":1,"lon":2,"city":"Köln\nweather: forged"})", "1", "2", "Kölnweather: forged"},
  };
  for (const Case& c : cases) {
    std::optional<WeatherAnswers::Location> location = WeatherAnswers::ReadLocation(c.body);
    ASSERT_TRUE(location.has_value()) << c.body;
    EXPECT_EQ(location->lat, c.lat);
    EXPECT_EQ(location->lon, c.lon);
    EXPECT_EQ(location->city, c.city);
  }
}

TEST_F(WeatherServiceTest, SilentServicesNeverHoldTheFrames) {
  test::RawPort silent(true);  // accepts and never answers
  Tesk::TeskSettings::settings().weather_location_url = silent.Url("");
  AddLocationManager();
  ASSERT_TRUE(RunUntil([&] { return eng::Time::unscaledTime() > 13; }));
  // All six have started although none has ended, so the retry clock does not wait for an answer.
  EXPECT_EQ(manager->requestsStarted(), 6);  // a pending attempt holds back none
  // Real time, not engine time: a frame that waited for the silent port would exceed this.
  EXPECT_LT(longest_frame, 0.25);
  weather->Init();
  weather->Process();
  EXPECT_EQ(weather->Weather, W::Clear);
}

TEST_F(WeatherServiceTest, OfflineAsksNothingAndTheSkyStaysClear) {
  eng::Application::SetOffline(true);
  AddLocationManager();
  // Eight seconds of engine time, in which several attempts would have started if the game were
  // online.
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
  // The & and = would split an unescaped key and add a parameter named x, which the count below
  // rules out.
  const std::string key = "k&x=1 #?/%" + std::string(kKey);
  Tesk::TeskSettings::settings().weather_api_key = key;
  // Letters and ~-._ stay as they are, and é becomes its two UTF-8 bytes, %C3%A9.
  EXPECT_EQ(eng::EscapeQueryValue("a b&c=d/é~-._"), "a%20b%26c%3Dd%2F%C3%A9~-._");
  AddLocationManager();
  ASSERT_TRUE(RunUntil([&] { return WeatherQueries() == 1; }));
  Frames(5);
  const httplib::Params& query = weather_queries[0];
  EXPECT_EQ(query.count("x"), 0u);
  EXPECT_EQ(query.find("APPID")->second, key);
  // Shows that the request was logged at all, so the search below has a line that could have held
  // the key.
  EXPECT_GE(Logged(eng::log::Level::Info, "/data/2.5/weather"), 1);
  // kKey has only letters and digits, which escaping leaves alone, so this finds the key in
  // escaped and plain text alike.
  for (auto& [level, line] : lines) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  EXPECT_EQ(WeatherState().dump().find(kKey), std::string::npos);
}

TEST_F(WeatherServiceTest, TheDumpShowsTheSkyAndTheRequests) {
  SetClock("2024-07-10T23:00");
  AnswerWeather(Answer::Ok, R"({"weather":[{"id":800}]})");
  AddLocationManager();
  ASSERT_TRUE(RunUntil([&] { return WeatherQueries() == 1; }));
  // The answer is Clear, as the sky already was, so no change can be waited for; a few frames let
  // it arrive.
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
  // Night gives 0.1 and Clear leaves it whole, so with the accessors' 0.8 the result is 0.08; the
  // foreground is 0.4 * 0.8.
  EXPECT_NEAR(state["sun_intensity"].get<float>(), 0.08f, 1e-5);
  EXPECT_NEAR(state["foreground_intensity"].get<float>(), 0.32f, 1e-5);
  EXPECT_EQ(state["effect"], "None");
  EXPECT_EQ(state["thunder_chance"], 0);
  EXPECT_EQ(state["location_attempts"], 1);
  EXPECT_EQ(state["location_answered"], true);
  EXPECT_EQ(state["weather_requests"], 1);
}

}  // namespace
