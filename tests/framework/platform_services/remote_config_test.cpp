/*
 * Checks the RemoteConfig facade and the ConfigService behind it, from the start with kept values
 * through the fetch to the callbacks waiting for its end. Most tests get their values either from
 * a loopback server read by RemoteConfigWebSource or from ManualSource, whose fetch ends when the
 * test says so. A fetch may end on another thread while callbacks are due on the main one, so
 * tests run a few frames after the service is done before they count calls. A failed or silent
 * fetch also has to end the start, with the kept values still in use.
 */
#include "framework/platform_services/remote_config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/time.h"
#include "engine/net/loopback.h"
#include "framework/core/tesk_settings.h"
#include "framework/platform_services/remote_config_service.h"
#include "framework/scenes/scene_loader_base.h"
#include "remote_config_web_source.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::Services::ConfigService;
using Tesk::Services::KeyNotFoundError;
using Tesk::Services::RemoteConfig;
using Tesk::Services::RemoteConfigSource;
using Tesk::Services::RemoteConfigWebSource;
using Level = eng::log::Level;

// A source whose fetch the test ends by hand, from whichever thread it likes.
class ManualSource final : public RemoteConfigSource {
 public:
  explicit ManualSource(nlohmann::json active = nlohmann::json::object())
      : values(std::make_shared<const nlohmann::json>(std::move(active))) {}
  // Calls done before it returns, with no error, so a service on this source has its kept values
  // as soon as it is started.
  void ActivateKept(Done done) override { done({}); }
  // Only stores the callback. The service stays unfinished until a test calls `fetched`, so the
  // service must be started before that call.
  void FetchAndActivate(Done done) override { fetched = std::move(done); }
  std::shared_ptr<const nlohmann::json> Active() const override { return values; }

  Done fetched;
  // The pointee is const and the pointer is not replaced, so a finished fetch brings no new
  // values; only its completion is being tested.
  std::shared_ptr<const nlohmann::json> values;
};

// A service caught between the two steps of an Update: not done yet, its list already closed.
class ClosingService final : public RemoteConfig::IService {
 public:
  const std::string& identifier() const override { return name; }
  bool isDone() const override { return false; }
  float progress() const override { return 0; }
  std::string GetProgressBytesString() const override { return {}; }
  Tesk::SceneManagement::RoutinePtr GetEnumerator() override { return nullptr; }
  void Dispose() override {}
  // False says that the list takes no more callbacks. Together with isDone being false, this
  // leaves the caller unable to wait in the list or to run the callback as if the service were
  // done.
  bool AddOnUpdated(Tesk::Action) override { return false; }
  void RemoveOnUpdated(const Tesk::Action&) override {}
  std::string GetString(const std::string& key) override { throw KeyNotFoundError(key); }
  int32_t GetInt(const std::string& key) override { throw KeyNotFoundError(key); }
  bool GetBool(const std::string& key) override { throw KeyNotFoundError(key); }
  RemoteConfig::Dictionary GetDictionary(const std::string& key) override {
    throw KeyNotFoundError(key);
  }
  std::string name = "closing";
};

// A headless engine with a loopback server whose answer at "/config" the test sets.
class RemoteConfigTest : public test::EngineTest {
 protected:
  RemoteConfigTest() {
    server_.routes().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      // The handler runs on a thread of the server. It shares this lock with Serve, so a request
      // sees a status and a body that belong together.
      std::lock_guard guard(lock_);
      res.status = status_;
      res.set_content(body_, "application/json");
    });
    server_.Start();
  }
  // Puts the address into the settings whenever the engine starts; a test that never calls
  // UseServedConfig has none to offer.
  void Started() override { Tesk::TeskSettings::settings().remote_config_url = url_; }

  void Serve(std::string body, int status = 200) {
    std::lock_guard guard(lock_);
    body_ = std::move(body);
    status_ = status;
  }
  // The facade's service is the desktop's, for the served address.
  void UseServedConfig() {
    // Kept in the fixture as well as in the settings, so that Started can set the same address
    // again.
    url_ = server_.Url("/config");
    Tesk::TeskSettings::settings().remote_config_url = url_;
  }
  std::shared_ptr<ConfigService> StartWebService(std::string url, float total_seconds = 5) {
    RemoteConfigWebSource::Options options;
    options.url = std::move(url);
    // The path is the same for all services of a test, so a second service starts with the values
    // the first one fetched.
    options.cache_path = dataDir() + "/kept.json";
    options.connect_seconds = total_seconds;
    options.total_seconds = total_seconds;
    return ConfigService::Start(std::make_shared<RemoteConfigWebSource>(options));
  }
  // Frames until `service` is done, for 5 s of wall time at least.
  bool AwaitDone(const RemoteConfig::IService& service) {
    // The fetch runs on other threads, so they are given time between the frames; frames alone
    // would pass too quickly for it.
    return FramesUntil([&] { return service.isDone(); }, 5000, test::LetThreadsRun);
  }

  test::LoopbackServer server_;
  std::mutex lock_;
  std::string body_ = "{}";
  int status_ = 200;
  std::string url_;
};

TEST_F(RemoteConfigTest, TheKeptValuesAreActiveAtOnceAndTheFetchedOnesAfterTheFetch) {
  UseServedConfig();
  Serve(R"({"greeting": "hello", "level": 3})");
  RemoteConfig::Start();
  EXPECT_FALSE(RemoteConfig::IsUpdated());
  EXPECT_EQ(RemoteConfig::GetString("greeting", "none"), "none") << "nothing kept yet";
  // Holds a frame number for each call, which shows both how often the callbacks ran and that they
  // ran together.
  std::vector<int64_t> ran_at;  // frames
  for (int i = 0; i < 2; ++i)
    RemoteConfig::Update([&ran_at] { ran_at.push_back(eng::Time::frameCount()); });
  ASSERT_TRUE(AwaitDone(RemoteConfig::service()));
  // The service can be done a little before its callbacks run. The second frame also gives a
  // repeated call the chance to show itself.
  Frames(2);
  ASSERT_EQ(ran_at.size(), 2u) << "each waiting callback once";
  EXPECT_EQ(ran_at[0], ran_at[1]) << "on the same frame";
  EXPECT_EQ(RemoteConfig::GetString("greeting"), "hello");
  EXPECT_EQ(RemoteConfig::GetInt("level"), 3);
  bool at_once = false;
  RemoteConfig::Update([&at_once] { at_once = true; });
  // No frame runs between the call and this check, so the callback must have run inside Update.
  EXPECT_TRUE(at_once) << "done: before Update returns";
  EXPECT_EQ(RemoteConfig::DumpState(), nlohmann::json({{"done", true},
                                                       {"last_fetch_ok", true},
                                                       {"error", ""},
                                                       {"keys", {"greeting", "level"}}}));

  // The owners change the values; the next launch starts with the ones kept.
  Serve(R"({"greeting": "bonjour"})");
  NextRun();
  RemoteConfig::Start();
  EXPECT_FALSE(RemoteConfig::IsUpdated());
  // The server already answers "bonjour", so "hello" can only come from what the earlier run kept.
  EXPECT_EQ(RemoteConfig::GetString("greeting"), "hello");
  ASSERT_TRUE(AwaitDone(RemoteConfig::service()));
  EXPECT_EQ(RemoteConfig::GetString("greeting"), "bonjour");
  // The new answer replaces the whole set and is not merged into it: "level" was 3 and is missing
  // now, so the default 7 comes back.
  EXPECT_EQ(RemoteConfig::GetInt("level", 7), 7) << "gone with the new values";
}

TEST_F(RemoteConfigTest, ABadAnswerIsLoggedAndTheStartStillEndsWithTheKeptValues) {
  Serve(R"({"level": 3})");
  // One good fetch first, so that level 3 is kept on disk for the services below to start with.
  ASSERT_TRUE(AwaitDone(*StartWebService(server_.Url("/config"))));
  struct Case {
    int status;
    const char* body;
    const char* why;  // in the log line and the service's error
  };
  // The last case has a well-formed body with level 9 behind a status of 500; the status alone
  // must keep it from being used.
  const Case cases[] = {
      {200, R"({"level": )", "is not JSON"},
      {200, "<html>busy</html>", "is not JSON"},
      {200, "[1, 2]", "is not a JSON object"},
      {500, R"({"level": 9})", "HTTP/1.1 500"},
  };
  for (const Case& c : cases) {
    lines.clear();
    Serve(c.body, c.status);
    auto service = StartWebService(server_.Url("/config"));
    // Read before any frame, so this is the kept value. In later cases it also shows that the bad
    // answer before did not overwrite the file.
    EXPECT_EQ(service->GetInt("level"), 3) << c.body;
    int handled = 0;
    ASSERT_TRUE(service->AddOnUpdated([&handled] { ++handled; }));
    ASSERT_TRUE(AwaitDone(*service)) << c.body;
    Frames(2);
    // Waiting code is told once although the fetch failed; otherwise whatever waits for the values
    // would wait for good.
    EXPECT_EQ(handled, 1) << c.body;
    EXPECT_NE(service->fetchError().find(c.why), std::string::npos) << service->fetchError();
    EXPECT_EQ(Logged(Level::Warning, c.why), 1) << c.body;
    EXPECT_EQ(service->GetInt("level"), 3) << "the values in use stay: " << c.body;
  }
}

TEST_F(RemoteConfigTest, AServerThatNeverAnswersEndsTheStartOnceAfterItsTimeout) {
  test::RawPort silent(true);
  // Connecting and the whole request both get 0.3 s, far inside the 5 s that AwaitDone allows.
  auto service = StartWebService(silent.Url("/config"), 0.3f);
  RemoteConfig::UseService(service);
  int handled = 0;
  RemoteConfig::Update([&handled] { ++handled; });
  ASSERT_TRUE(AwaitDone(*service));
  // Frames beyond the one that delivers the callback, so that a second call would be counted.
  Frames(3);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(Logged(Level::Warning, "timed out"), 1);
  nlohmann::json dump = RemoteConfig::DumpState();
  // Done and successful are separate answers: after a timeout the start is over, but last_fetch_ok
  // is false and the error says why.
  EXPECT_EQ(dump["done"], true);
  EXPECT_EQ(dump["last_fetch_ok"], false);
  EXPECT_NE(dump["error"].get<std::string>().find("timed out"), std::string::npos) << dump;
}

TEST_F(RemoteConfigTest, TypedGettersGiveTheValueOrTheDefaultOrTheFailure) {
  // Both ends of the 32-bit range, values just and far beyond them, and numbers, flags and objects
  // written as text as well as in their own JSON type.
  RemoteConfig::UseService(ConfigService::Start(std::make_shared<ManualSource>(nlohmann::json{
      {"max", 2147483647},
      {"min", -2147483648LL},
      {"big", 4294967296LL},
      {"below", -2147483649LL},
      {"huge", 18446744073709551615ULL},
      {"text_number", "12"},
      {"text_big", "99999999999"},
      {"whole", 4.0},
      {"half", 2.5},
      {"flag", true},
      {"flag_text", "false"},
      {"word", "yes"},
      {"dict", {{"speed", 2}, {"names", {"a", "b"}}}},
      {"dict_text", R"({"speed": 3})"},
  })));
  struct IntCase {
    const char* key;
    int32_t expected;  // the default is -1
    const char* logged;
  };
  // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus is applied. A plain cast would turn "big" into 0 and "huge" into -1; since -1 is
  // also the default, only the log line tells that case apart.
  const IntCase ints[] = {
      {"max", 2147483647, nullptr},   {"min", -2147483647 - 1, nullptr},
      {"text_number", 12, nullptr},   {"whole", 4, nullptr},
      {"big", -1, "beyond 32 bits"},  {"below", -1, "beyond 32 bits"},
      {"huge", -1, "beyond 32 bits"}, {"text_big", -1, "beyond 32 bits"},
      {"half", -1, "not an integer"}, {"word", -1, "not an integer"},
      {"missing", -1, nullptr},
  };
  for (const IntCase& c : ints) {
    lines.clear();
    EXPECT_EQ(RemoteConfig::GetInt(c.key, -1), c.expected) << c.key;
    // Where no text is expected, the search is for "RemoteConfig" and must find nothing: good
    // values and a missing key are both silent.
    EXPECT_EQ(Logged(Level::Warning, c.logged ? c.logged : "RemoteConfig"), c.logged ? 1 : 0)
        << c.key;
  }
  // True as the last argument asks for the failure instead of the default, and the type of the
  // exception separates a number too large from something that is no integer.
  EXPECT_THROW(RemoteConfig::GetInt("big", -1, true), std::out_of_range);
  EXPECT_THROW(RemoteConfig::GetInt("half", -1, true), std::invalid_argument);
  try {
    RemoteConfig::GetBool("missing", false, true);
    // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW because
    // the message has to be examined for the key.
    ADD_FAILURE() << "no failure";
  } catch (const KeyNotFoundError& e) {
    EXPECT_NE(std::string(e.what()).find("'missing'"), std::string::npos) << e.what();
  }

  EXPECT_TRUE(RemoteConfig::GetBool("flag"));
  // The default is true, so false can only come from reading the text "false" as a flag.
  EXPECT_FALSE(RemoteConfig::GetBool("flag_text", true));
  EXPECT_TRUE(RemoteConfig::GetBool("word", true)) << "not a flag: the default";
  EXPECT_EQ(RemoteConfig::GetString("word"), "yes");
  EXPECT_EQ(RemoteConfig::GetString("max"), "2147483647");
  EXPECT_EQ(RemoteConfig::GetString("missing", "none"), "none");
  RemoteConfig::Dictionary dict = RemoteConfig::GetDictionary("dict");
  EXPECT_EQ(dict["speed"], 2);
  EXPECT_EQ(dict["names"], nlohmann::json({"a", "b"}));
  // A string that itself holds a JSON object is parsed into a dictionary, just like a real object.
  EXPECT_EQ(RemoteConfig::GetDictionary("dict_text")["speed"], 3);
  // "yes" is no dictionary, so the given default comes back with its key x.
  EXPECT_EQ(RemoteConfig::GetDictionary("word", {{"x", 1}}).count("x"), 1u);
}

TEST_F(RemoteConfigTest, WithoutAnAddressTheStandByServiceIsReadyAndHoldsNoKey) {
  EXPECT_FALSE(RemoteConfig::IsUpdated()) << "no service yet";
  RemoteConfig::Start();
  // True straight after Start, with no frame in between, since there is nothing to fetch.
  EXPECT_TRUE(RemoteConfig::IsUpdated());
  EXPECT_EQ(RemoteConfig::service().identifier(), "RemoteConfig update");
  bool ran = false;
  RemoteConfig::Update([&ran] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(RemoteConfig::GetInt("level", 5), 5);
  EXPECT_THROW(RemoteConfig::GetString("level", "", true), KeyNotFoundError);
  // A service that is already done gives a scene switch nothing to wait for, so nothing is queued.
  RemoteConfig::UpdateWhileSceneLoading();
  EXPECT_TRUE(Tesk::SceneManagement::SceneLoaderBase::loadables().empty());
  // last_fetch_ok is null here, a third answer beside true and false: no fetch took place.
  EXPECT_EQ(RemoteConfig::DumpState(), nlohmann::json({{"done", true},
                                                       {"last_fetch_ok", nullptr},
                                                       {"error", ""},
                                                       {"keys", nlohmann::json::array()}}));
  EXPECT_EQ(Logged(Level::Warning, "RemoteConfig"), 0) << "an absent key is no fault";
}

TEST_F(RemoteConfigTest, AnUpdateThatFindsTheListClosedQueuesItsOwnCallback) {
  RemoteConfig::UseService(std::make_shared<ClosingService>());
  int ran = 0;
  RemoteConfig::Update([&ran] { ++ran; });
  // The callback must not run at once, as the service is not done. The facade puts it off to a
  // later frame instead of dropping it when the list refuses it.
  EXPECT_EQ(ran, 0);
  Frames(2);
  EXPECT_EQ(ran, 1);
}

TEST_F(RemoteConfigTest, CallbacksAddedWhileAWorkerHandsTheListOverAreNeverLost) {
  auto source = std::make_shared<ManualSource>();
  RemoteConfig::UseService(ConfigService::Start(source));
  const std::thread::id main_thread = std::this_thread::get_id();
  // Atomic because a callback run by mistake on the worker would change them at the same time as
  // the main thread.
  std::atomic<int> ran = 0, off_main = 0;
  std::atomic<bool> go = false;
  std::thread worker([&] {
    while (!go) std::this_thread::yield();
    // Ends the fetch from the worker, so the list is handed over there while the main thread is
    // still adding to it.
    source->fetched({});
  });
  constexpr int kCalls = 20000;
  for (int i = 0; i < kCalls; ++i) {
    // The first 100 callbacks are sure to be added before the worker may finish. Later ones can
    // meet an open list, a closing one or a finished service, and each of these ways must run the
    // callback once.
    if (i == 100) go = true;  // the completion lands somewhere among the calls
    RemoteConfig::Update([&] {
      ++ran;
      if (std::this_thread::get_id() != main_thread) ++off_main;
    });
  }
  // Joined before the frames run, so the handover is complete and two frames are enough to deliver
  // what still waits.
  worker.join();
  Frames(2);
  EXPECT_EQ(ran, kCalls);
  EXPECT_EQ(off_main, 0);
  EXPECT_EQ(Logged(Level::Exception, "NextFrameCall"), 0);
}

// Scenes to switch between, without a curtain.
class RemoteConfigSceneTest : public RemoteConfigTest {
 protected:
  void Started() override {
    RemoteConfigTest::Started();
    // Both scenes do nothing when loaded, so a switch has only the config to wait for. They are
    // registered before LoadScene asks for one by name.
    for (const char* name : {"from", "to"}) eng::SceneManager::Register(name, [](eng::Scene&) {});
    Tesk::SceneManagement::SceneLoaderBase::Link();
    // Without a transition, the time measured in the test is the wait for the values alone.
    Tesk::TeskSettings::settings().transition_duration = 0;
    eng::SceneManager::LoadScene("from");
  }
};

TEST_F(RemoteConfigSceneTest, ASceneSwitchWaitsForTheValuesAFewSecondsAtMost) {
  using Tesk::SceneManagement::SceneLoaderBase;
  auto source = std::make_shared<ManualSource>();
  // Nobody ends this fetch during the switch, so only the time limit can let the switch go on.
  RemoteConfig::UseService(ConfigService::Start(source));
  int ran = 0;
  RemoteConfig::Update([&ran] { ++ran; });
  RemoteConfig::UpdateWhileSceneLoading();
  RemoteConfig::UpdateWhileSceneLoading();
  EXPECT_EQ(SceneLoaderBase::loadables().size(), 1u) << "queued once";
  ASSERT_TRUE(SceneLoaderBase::SwitchToScene("to"));
  const float started = eng::Time::unscaledTime();
  // No threads need time here: ManualSource works without any, and the wait is measured on the
  // engine's own clock.
  ASSERT_TRUE(FramesUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 1000));
  // The lower bound shows that the switch did wait, the upper one that it gave up within a second
  // of the limit.
  EXPECT_GE(eng::Time::unscaledTime() - started, ConfigService::scene_wait_seconds);
  EXPECT_LT(eng::Time::unscaledTime() - started, ConfigService::scene_wait_seconds + 1);
  EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "to");
  EXPECT_EQ(Logged(Level::Warning, "the scene switch goes on without them"), 1);
  // Giving up the wait is not the end of the fetch, so the callback must not have run yet.
  EXPECT_EQ(ran, 0);

  // The values come late: the callback still runs, once.
  source->fetched({});
  // A second completion of the same fetch must not run the callback again.
  source->fetched({});
  Frames(2);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(RemoteConfig::IsUpdated());
}

}  // namespace
