/*
 * Follows events from AnalyticsManager to the two sinks by reading back the lines each one writes.
 * An event's names are checked first; it then goes to each subscribed handler, and the sinks shape
 * the same fields differently. Screen views take a longer path, through handlers that may rename
 * or drop them, and the cloud sink adds a draw per session. The fixture has both sinks subscribed
 * on a phone platform before a test begins, so tests change only what differs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "analytics_fixture.h"
#include "engine/core/paths.h"
#include "engine/core/scene.h"

namespace {

using nlohmann::json;
using Tesk::AnalyticsEvents;
using Tesk::AnalyticsFields;
using Tesk::AnalyticsManager;
using Tesk::AnalyticsLog::AnalyticsCloudLog;
using Level = eng::log::Level;

using Analytics = test::AnalyticsTest;

TEST_F(Analytics, NothingIsSentOnTheDesktop) {
  // The sinks are already subscribed, so the silence below comes from the platform and not from a
  // lack of handlers.
  eng::Application::SetPlatform(eng::RuntimePlatform::LinuxPlayer);
  int heard = 0;
  AnalyticsManager::EventHandler listen = [&](const std::string&, const AnalyticsFields&) {
    ++heard;
  };
  AnalyticsManager::AddOnLogEvent(listen);
  AnalyticsManager::Log(AnalyticsEvents::StartApplication, "");
  AnalyticsManager::LogEvent(AnalyticsEvents::Promo, "id:12");
  // Changing the active scene would report a screen view on a phone, so this covers the automatic
  // route besides the two direct calls.
  eng::SceneManager::SetActiveScene(eng::SceneManager::CreateScene("Menu"));
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(std::filesystem::exists(eng::Paths::persistentDataPath() + "/analytics"));
  // The handler refers to a local counter and must not stay subscribed after the test returns.
  AnalyticsManager::RemoveOnLogEvent(listen);
}

TEST_F(Analytics, RefusedNamesAreLoggedAndNeverSent) {
  struct Case {
    std::string event;
    AnalyticsFields fields;
    const char* error;  // null: the event is sent
  };
  const char* length = "Invalid parameter name: Param names can be 1..40 characters long!";
  const char* chars = "Param names may only contain alphanumeric characters";
  // Lengths of 40 and 41 sit on either side of the limit. One bad field name refuses the whole
  // event, even beside a good one such as "score".
  const Case cases[] = {
      {"", {}, length},
      {std::string(41, 'e'), {}, length},
      {std::string(40, 'e'), {}, nullptr},
      {"\u00e9v\u00e9nement", {}, nullptr},  // counted in characters, not bytes
      {"level end", {}, chars},
      {"level:end", {}, chars},
      {"level.end", {}, chars},
      {"LevelComplete", {{"score", 3}, {"best score", 5}}, chars},
      {"LevelComplete", {{"a.b", 3}}, chars},
      {"LevelComplete", {{"score", 3}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Drops the log of earlier cases, so that the counts below belong to this one.
    lines.clear();
    // The file keeps growing through the loop, so a case is judged by the difference.
    size_t before = Cloud().size();
    AnalyticsManager::Log(c.event, c.fields);
    if (c.error) {
      EXPECT_EQ(Logged(Level::Error, c.error), 1);
      EXPECT_EQ(Cloud().size(), before);
    } else {
      ASSERT_EQ(Cloud().size(), before + 1);
      EXPECT_EQ(Cloud().back()["event"], c.event);
      EXPECT_EQ(Logged(Level::Error, "Invalid parameter name"), 0);
    }
  }
  // Both sinks hold the same number of records, so a refusal applies to both alike.
  EXPECT_EQ(EngineSink().size(), Cloud().size());
}

TEST_F(Analytics, CompactMessagesBecomeTypedFields) {
  // Parts are split at ";" and then at ":". A part without both a name and a value goes whole
  // under "message", and pieces after the second are ignored, as "a::b:c" shows. Whole numbers
  // become int and decimals float, but a minus sign or a number beyond 32 bits leaves the value as
  // text.
  const std::pair<const char*, AnalyticsFields> cases[] = {
      {"id:12;place:menu;0.5", {{"id", 12}, {"place", "menu"}, {"message", "0.5"}}},
      {"v:1.2.3", {{"v", "1.2.3"}}},
      {"v:-5", {{"v", "-5"}}},
      {"v:3.0", {{"v", 3.0f}}},
      {"v: 7 ", {{"v", 7}}},
      {" v :x", {{" v ", "x"}}},  // names are taken as written
      {"v:99999999999", {{"v", "99999999999"}}},
      {"v:", {{"message", "v:"}}},
      {"a::b:c", {{"a", "b"}}},
      {";;", {}},
      {"", {}},
  };
  for (const auto& [message, fields] : cases)
    EXPECT_EQ(AnalyticsManager::ConvertStringToFieldss(message), fields) << message;
  // The way back joins the fields in their given order and puts no separator after the last.
  EXPECT_EQ(AnalyticsManager::ConvertFieldsToString({{"id", 12}, {"x", 0.5f}, {"t", "menu"}}),
            "id:12;x:0.5;t:menu");
  EXPECT_EQ(AnalyticsManager::ConvertFieldsToString({}), "");
}

TEST_F(Analytics, BothSinksWriteWhatTheyWouldSend) {
  AnalyticsManager::LogEvent(AnalyticsEvents::Promo, "id:12;place:menu");
  AnalyticsManager::Log(AnalyticsEvents::StartApplication, "");
  std::string long_text(150, 'x');
  AnalyticsManager::Log("Custom", {{"note", "  " + long_text + " "},
                                   {"big", int64_t(1) << 33},
                                   {"ratio", 0.25},
                                   {"none", std::monostate{}}});

  auto cloud = Cloud();
  ASSERT_EQ(cloud.size(), 3u);
  EXPECT_EQ(cloud[0]["event"], "Promo");
  // Comparing parsed JSON makes spacing irrelevant, while the order of the parameters still
  // counts.
  EXPECT_EQ(cloud[0]["parameters"], json::parse(R"([{"name":"id","type":"int","value":12},
                                                   {"name":"place","type":"text","value":"menu"}])"));
  EXPECT_EQ(cloud[1]["event"], "StartApplication");
  EXPECT_TRUE(cloud[1]["parameters"].empty());
  const json& p = cloud[2]["parameters"];
  EXPECT_EQ(p[0]["value"], std::string(100, 'x'));  // trimmed, then cut to 100
  // 1 << 33 is 8589934592, or twice 2^32, so its low 32 bits are all zero.
  EXPECT_EQ(p[1]["value"], 0);                      // a 64-bit number taken as 32 bits
  EXPECT_EQ(p[2]["type"], "double");
  // A field without a value is sent to the cloud as the int 0, while the engine's sink writes
  // empty text.
  EXPECT_EQ(p[3]["type"], "int");
  EXPECT_EQ(p[3]["value"], 0);

  auto engine = EngineSink();
  ASSERT_EQ(engine.size(), 3u);
  EXPECT_EQ(engine[0]["data"], json::parse(R"({"id":12,"place":"menu"})"));
  EXPECT_TRUE(engine[1]["data"].empty());
  // The engine's sink neither trims nor cuts: all 153 characters arrive, spaces included.
  EXPECT_EQ(engine[2]["data"]["note"], "  " + long_text + " ");
  EXPECT_EQ(engine[2]["data"]["big"], "8589934592");  // not a 32-bit value: as text
  EXPECT_EQ(engine[2]["data"]["ratio"], "0.25");
  EXPECT_EQ(engine[2]["data"]["none"], "");
}

TEST_F(Analytics, ScreenViews) {
  // A handler may change the name in place, and clearing it drops the screen view from both sinks.
  AnalyticsManager::ScreenViewHandler rename = [](std::string& name, eng::Scene*) {
    if (name == "Secret") name.clear();
  };
  AnalyticsManager::ScreenViewHandler thrower = [](std::string&, eng::Scene*) {
    throw std::runtime_error("rename failed");
  };
  AnalyticsManager::AddOnScreenViewLog(rename);
  AnalyticsManager::AddOnScreenViewLog(thrower);
  // A value of 1 makes every session collect, which takes the chance out of the cloud checks
  // below.
  Tesk::EngineServices::RemoteSettings::Update(
      {{std::string(AnalyticsCloudLog::screenViewReduceKey), 1}});
  ASSERT_TRUE(AnalyticsCloudLog::collectScreenView());

  auto show = [](const char* name) {
    eng::SceneManager::SetActiveScene(eng::SceneManager::CreateScene(name));
  };
  show("None");
  show("Secret");
  // A mode other than 0 is appended to the screen name, giving "Menu_2"; mode 0 below adds
  // nothing.
  AnalyticsManager::set_game_mode(2);
  show("Menu");
  AnalyticsManager::set_game_mode(0);
  show("Playground");

  auto engine = EngineSink();
  ASSERT_EQ(engine.size(), 2u);
  // The time differs from run to run, so it is copied from the record itself and the rest is
  // compared exactly.
  EXPECT_EQ(engine[0], json::parse(R"({"at":")" + engine[0]["at"].get<std::string>() +
                                   R"(","event":"LogScreen","data":{"screen":"Menu_2"}})"));
  EXPECT_EQ(engine[1]["data"]["screen"], "Playground");
  auto cloud = Cloud();
  ASSERT_EQ(cloud.size(), 2u);
  EXPECT_EQ(cloud[0]["event"], "screen_view");
  EXPECT_EQ(cloud[0]["parameters"],
            json::parse(R"([{"name":"screen_class","type":"text","value":"game.scene"},
                            {"name":"screen_name","type":"text","value":"Menu_2"}])"));
  // Four scenes but three failures: "None" is dropped before the handlers run, whereas "Secret"
  // still reaches this one after its name was cleared.
  EXPECT_EQ(Logged(Level::Exception, "rename failed"), 3);  // a plain list: it stays subscribed
}

TEST_F(Analytics, OneSessionInNReportsScreenViewsToTheCloud) {
  using Tesk::EngineServices::RemoteSettings;
  const std::string key(AnalyticsCloudLog::screenViewReduceKey);
  EXPECT_EQ(key.substr(0, 2), "\xD0\xA1");  // Cyrillic Es, not a Latin C
  int collected = 0;
  for (int i = 0; i < 400; ++i) {
    // Each update draws afresh whether the session collects, so the loop stands for 400 sessions.
    RemoteSettings::Update({{key, 4}});
    collected += AnalyticsCloudLog::collectScreenView();
  }
  // One in 4 of 400 gives 100 on average. The standard deviation is about 8.7, so a margin of 40
  // makes a chance failure very unlikely.
  EXPECT_GT(collected, 60);
  EXPECT_LT(collected, 140);
  RemoteSettings::Update({{key, 1000000}});
  // Set by hand, so the rest does not hang on the draw.
  AnalyticsCloudLog::set_collectScreenView(false);
  AnalyticsManager::Log(AnalyticsEvents::LogScreen, "Menu");
  AnalyticsManager::Log("Custom", "x");
  // The cloud sink drops only the screen view; the ordinary event still goes through.
  ASSERT_EQ(Cloud().size(), 1u);
  EXPECT_EQ(Cloud()[0]["event"], "Custom");
  EXPECT_EQ(EngineSink().size(), 2u);  // the engine's service gets every screen
}

TEST_F(Analytics, AFailingHandlerReachesNeitherTheCallerNorTheOtherSinks) {
  AnalyticsManager::EventHandler thrower = [](const std::string&, const AnalyticsFields&) {
    throw std::runtime_error("sink down");
  };
  // Taking the engine's sink out and adding it again after the thrower gives the order cloud,
  // thrower, engine, so one sink runs before the failure and one after it.
  AnalyticsManager::RemoveOnLogEvent(&Tesk::AnalyticsLog::AnalyticsEngineLog::Log);
  AnalyticsManager::AddOnLogEvent(thrower);
  Tesk::AnalyticsLog::AnalyticsEngineLog::Subscrbe();
  Tesk::AnalyticsLog::AnalyticsEngineLog::Subscrbe();  // once, however often
  // Cloud, thrower and engine: the second Subscrbe added no further handler.
  EXPECT_EQ(AnalyticsManager::logEventHandlerCount(), 3u);
  AnalyticsManager::Log("Custom", "x");
  EXPECT_EQ(Logged(Level::Exception, "Log Event"), 1);
  EXPECT_EQ(Cloud().size(), 1u);
  EXPECT_EQ(EngineSink().size(), 1u);
  AnalyticsManager::RemoveOnLogEvent(thrower);
}

}  // namespace
