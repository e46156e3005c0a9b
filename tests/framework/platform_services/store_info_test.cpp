/*
 * Tests how the application's store entry is fetched, parsed, cached and replaced by the built-in
 * one when nothing better is at hand. ApplicationInfo::UpdateCurrent asks a loopback server
 * standing in for the store, ApplicationInfoLoader reads the answer, and GetCurrent then gives the
 * entry from memory, the cache file or the resources. Whether the store is asked depends on a
 * stored refresh time and the engine's local clock, so tests move the clock with At and use
 * NextRun to start from what was stored. The fixture's `hits` counts the requests that reached the
 * server, and a null `request` means that none was started.
 */
#include "framework/platform_services/store_info.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/net/loopback.h"
#include "engine/net/web_request.h"
#include "framework/core/const_settings.h"
#include "framework/core/tesk_settings.h"
#include "framework/platform_services/store_info_loader.h"
#include "framework/services/framework_dump.h"
#include "support/engine_fixture.h"

namespace {

using Languages::Language;
using Tesk::AppStore::ApplicationInfo;
using Tesk::AppStore::ApplicationInfoLoader;
using Level = eng::log::Level;
using Info = std::optional<ApplicationInfo>;

// A details page with every marker, after a first image that is not the icon.
std::string DetailsPage(const std::string& name = "Field &amp; Shot&#39;s",
                        const std::string& description = "Kick the can.") {
  // The name and the description go in as they are, so a caller writes them as a page would. The
  // default name uses entities for the ampersand and the apostrophe, which the parser has to turn
  // back into characters.
  return "<html><img src=\"https://img.example/banner=w100\"><img "
         "src=\"https://img.example/icon=w240-h240\"><h1 itemprop=\"name\"><span>" +
         name +
         "</span></h1><a href=\"/store/apps/dev?id=4711\">Maker</a>"
         "<div data-screenshot-item-index=\"0\"><img srcset=\"https://img.example/shot1 2x\">"
         "<meta itemprop=\"description\" content=\"" +
         description +
         "\"><div>Current Version</div><div>Size</div><span>>Current Version<</span>"
         "<span>1.4.2</span></html>";
}

std::string Cached() {
  // A file that does not exist gives an empty string, since the iterator of a stream that failed
  // to open is at its end from the start.
  std::ifstream file(eng::Paths::temporaryCachePath() + "/AppStoreInfo.json");
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class StoreInfoTest : public test::EngineTest {
 protected:
  // The routes are set and the server is running before the base class starts the engine, because
  // Started asks the server for its address.
  void SetUp() override {
    server_.routes().Get("/store/apps/details",
                         [this](const httplib::Request& req, httplib::Response& res) {
                           ++hits;
                           {
                             std::lock_guard lock(mutex_);
                             // Joins the id, the language and the user agent with bars, so a
                             // single comparison covers what the request sent. The handler runs on
                             // a server thread, hence the lock shared with Query.
                             query = req.get_param_value("id") + "|" + req.get_param_value("hl") +
                                     "|" + req.get_header_value("User-Agent");
                           }
                           res.set_content(page, "text/html");
                         });
    // Takes any path below /huge, as the loader adds its own path to the site address. The
    // announced 50 << 20 is 52428800 bytes against a limit of 4194304.
    server_.routes().Get("/huge/.*", [](const httplib::Request&, httplib::Response& res) {
      // Announces 50 MB; the size cap refuses it on the length alone.
      res.set_content_provider(size_t(50) << 20, "text/html",
                               [](size_t, size_t length, httplib::DataSink& sink) {
                                 std::string chunk(std::min<size_t>(length, 65536), 'x');
                                 return sink.write(chunk.data(), chunk.size());
                               });
    });
    // The country in the path is "us", the one that goes with English for the iOS lookup.
    server_.routes().Get("/us/lookup", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(page, "application/json");
    });
    server_.Start();
    test::EngineTest::SetUp();
  }
  void Started() override {
    eng::Application::SetIdentity("com.fieldshot.game", "1.0");
    // Set on every start, so a test that wants another address has to change it after NextRun and
    // not before.
    Tesk::TeskSettings::settings().store_site_url = server_.Url("/");
    Tesk::TeskSettings::settings().store_lookup_url = server_.Url("");
    eng::Clock::SetLocalStart(*eng::Clock::Parse("2026-03-01T12:00"));
    Tesk::AppStore::InstallStoreInfo();
  }
  void At(const char* local_time) { eng::Clock::SetLocalStart(*eng::Clock::Parse(local_time)); }

  // Asks for a refresh and waits for its answer; the answers so far.
  std::vector<Info> Update(bool force = false) {
    // Cleared before the call because an answer can come from inside UpdateCurrent, when no
    // request is needed.
    answers.clear();
    // The result is kept so that a test can tell a real request from an answer given without one,
    // which leaves it null.
    request = ApplicationInfo::UpdateCurrent([this](const Info& info) { answers.push_back(info); },
                                             force);
    FramesUntil([this] { return !answers.empty(); }, 5000, test::LetThreadsRun);
    return answers;
  }
  std::string Query() {
    // Copies the text under the lock, so the caller never reads it while the server writes it.
    std::lock_guard lock(mutex_);
    return query;
  }

  std::string page = DetailsPage();
  std::atomic<int> hits = 0;
  std::vector<Info> answers;
  std::shared_ptr<eng::WebRequest> request;
  test::LoopbackServer server_;

 private:
  std::mutex mutex_;
  std::string query;
};

TEST_F(StoreInfoTest, APageIsReadMarkerAfterMarker) {
  ApplicationInfo seed;
  seed.bundleId = "com.fieldshot.game";
  Info info = ApplicationInfoLoader::ParseAndroidPage(DetailsPage(), seed);
  ASSERT_TRUE(info);
  // The page's first image has =w100 and must be passed over for the one with =w240.
  EXPECT_EQ(info->iconURL(), "https://img.example/icon=w240-h240");
  EXPECT_EQ(info->name(), "Field & Shot's");
  // The account is the developer link without its leading slash, and the screenshot below loses
  // the " 2x" of its srcset.
  EXPECT_EQ(info->accountId(), "store/apps/dev?id=4711");
  EXPECT_EQ(info->imageURL(), "https://img.example/shot1");
  EXPECT_EQ(info->description, "Kick the can.");
  EXPECT_EQ(info->version, "1.4.2");
  // The page does not carry the bundle id; it comes from the seed.
  EXPECT_EQ(info->bundleId, "com.fieldshot.game");

  // A long description keeps its first 95 characters (not bytes), then "...".
  std::string long_text;
  for (int i = 0; i < 120; ++i) long_text += i % 2 ? "a" : "\xC3\xA9";  // "é" is two bytes
  info = ApplicationInfoLoader::ParseAndroidPage(DetailsPage("n", long_text), {});
  ASSERT_TRUE(info);
  std::string expected;
  // 95 characters are 48 of two bytes and 47 of one, 143 bytes in all. A cut at 95 bytes would end
  // after only 63 characters.
  for (int i = 0; i < 95; ++i) expected += i % 2 ? "a" : "\xC3\xA9";
  EXPECT_EQ(info->description, expected + "...");

  // Only the icon: every other field stays empty.
  info = ApplicationInfoLoader::ParseAndroidPage("<img src=\"x=w240\">", {});
  ASSERT_TRUE(info);
  // Compares the whole record with one that has just the icon set, so a marker read by mistake
  // into another field fails too.
  EXPECT_EQ(*info, [] {
    ApplicationInfo only_icon;
    only_icon.artworkUrl100 = "x=w240";
    return only_icon;
  }());
}

TEST_F(StoreInfoTest, ALongPageIsReadFromItsWindowThoughTheWindowSplitsACharacter) {
  // Byte 350000 falls inside a three-byte character; the markers come after it.
  std::string body(349999, ' ');
  body += "\xE2\x82\xAC";  // "€" at bytes 349999..350001
  body += std::string(60000, ' ') + DetailsPage("Schu\xC3\x9F \xE2\x82\xAC");
  // 349999 spaces, 3 bytes and 60000 spaces make 410002 bytes even before the page, so this guards
  // the premise that the body is long enough for the window.
  ASSERT_GT(body.size(), 400000u);
  Info info = ApplicationInfoLoader::ParseAndroidPage(body, {});
  ASSERT_TRUE(info);
  EXPECT_EQ(info->name(), "Schu\xC3\x9F \xE2\x82\xAC");
  EXPECT_EQ(info->version, "1.4.2");

  struct Case {
    std::string bytes, text;
  };
  // The UTF-8 form of U+FFFD, the replacement character.
  const std::string bad = "\xEF\xBF\xBD";
  // In the broken cases each undecodable byte gives a mark of its own: two for a cut-off
  // character, three for a surrogate. The last case shows that whole characters of two and four
  // bytes pass unchanged.
  const Case cases[] = {
      {"\x82\xAC rest", bad + bad + " rest"},  // a window starting mid-character
      {"end \xE2\x82", "end " + bad + bad},    // and one ending mid-character
      {"\xC0\xAF", bad + bad},                 // an over-long form
      {"\xED\xA0\x80", bad + bad + bad},       // a surrogate
      {"ok \xC3\xA9 \xF0\x9F\x98\x80", "ok \xC3\xA9 \xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplicationInfoLoader::DecodeUtf8(c.bytes), c.text);
}

TEST_F(StoreInfoTest, ARefreshIsCachedForTheNextRunAndLastsTwoDays) {
  std::vector<Info> got = Update();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(got[0]);
  EXPECT_EQ(got[0]->name(), "Field & Shot's");
  EXPECT_EQ(got[0]->bundleId, "com.fieldshot.game");
  EXPECT_EQ(Query(), "com.fieldshot.game|en|" + std::string(ApplicationInfoLoader::userAgent));
  EXPECT_EQ(ApplicationInfo::GetCurrent(), got[0]);
  EXPECT_EQ(hits, 1);
  Frames(1);  // the time stamp is flushed on the next frame

  NextRun();
  // The run is new and nothing has been fetched in it, so the entry must have survived in the file
  // with all its fields.
  EXPECT_EQ(ApplicationInfo::GetCurrent(), got[0]);  // from the cache file
  EXPECT_NEAR(*ApplicationInfo::age(), 0, 1);
  At("2026-03-02T12:00");  // a day later
  // One day is within the two that an entry lasts, so the caller still gets an answer, but with no
  // request and no further hit.
  EXPECT_EQ(Update(), std::vector<Info>{got[0]});
  EXPECT_EQ(request, nullptr);
  EXPECT_EQ(hits, 1);

  // Two days on, or a stored time ahead of the clock, and the page is asked again.
  for (const char* when : {"2026-03-03T12:01", "2026-02-27T12:00"}) {
    SCOPED_TRACE(when);
    At("2026-03-01T12:00");
    // Forced, because an entry that is still fresh would otherwise be answered without renewing
    // the stored time.
    Update(true);
    Frames(1);
    At(when);
    // Taken after the forced refresh, which has added a hit of its own.
    const int before = hits;
    Update();
    EXPECT_NE(request, nullptr);
    EXPECT_EQ(hits, before + 1);
  }

  // A cache file the system has cleared is asked for again at once.
  At("2026-03-01T12:00");
  Update(true);
  ASSERT_TRUE(eng::Files::Delete(eng::Paths::temporaryCachePath() + "/AppStoreInfo.json"));
  // The stored time still says the entry is fresh. The new run makes sure that it is not answered
  // from memory, so the missing file has to be noticed.
  NextRun();
  const int before = hits;
  EXPECT_EQ(Update().size(), 1u);
  EXPECT_EQ(hits, before + 1);
}

TEST_F(StoreInfoTest, CallersDuringARefreshShareItAndEachIsAnsweredOnce) {
  int first = 0, second = 0;
  // An answer with an entry adds 1 and one without adds 100, so a sum of exactly 1 means a single
  // good answer.
  auto a = ApplicationInfo::UpdateCurrent([&](const Info& info) { first += info ? 1 : 100; });
  auto b = ApplicationInfo::UpdateCurrent([&](const Info& info) { second += info ? 1 : 100; });
  ASSERT_NE(a, nullptr);
  // The second caller gets the request already under way and not one of its own.
  EXPECT_EQ(a, b);
  ASSERT_TRUE(FramesUntil([&] { return first + second >= 2; }, 5000, test::LetThreadsRun));
  // Leaves time for an answer given twice to show up in the sums.
  Frames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(hits, 1);
}

// Each answer that holds no entry answers every caller with none, keeps the entry in use and
// leaves the stored refresh time and the cache as they were.
TEST_F(StoreInfoTest, AnAnswerWithoutAnEntryLeavesTheEntryInUse) {
  struct Case {
    const char* what;
    std::string body;
    std::string path;  // on the test server
    Level level;
    std::string line;
  };
  // The garbage body is built with its length because it starts with a zero byte; as a plain C
  // string it would end there and repeat the empty case. "/nothing-here" matches no route, which
  // gives the 404.
  const Case cases[] = {
      {"empty", "", "", Level::Error, "Application info loaded empty data"},
      {"garbage", std::string("\x00\xff", 2) + "<img src=\"a=w100\">\x9f", "", Level::Warning,
       "Parse wrong Applciation page"},
      {"missing", "", "/nothing-here", Level::Warning, "Load Application Page error:HTTP/1.1 404"},
      {"50 MB", "", "/huge", Level::Warning, "over the limit of 4194304 bytes"},
  };
  const Info built_in = ApplicationInfo::GetCurrentFromResources(eng::RuntimePlatform::LinuxPlayer);
  ASSERT_TRUE(built_in);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NextRun();
    page = c.body;
    // Comes after NextRun, since Started sets the normal address again at each start.
    if (!c.path.empty()) Tesk::TeskSettings::settings().store_site_url = server_.Url(c.path);
    lines.clear();
    EXPECT_EQ(Update(), std::vector<Info>{std::nullopt});
    EXPECT_EQ(Logged(c.level, c.line), 1);
    EXPECT_EQ(ApplicationInfo::GetCurrent(), built_in);
    // No refresh time was stored, so the next call is free to ask again instead of waiting two
    // days on a failure.
    EXPECT_FALSE(ApplicationInfo::age());
    EXPECT_EQ(Cached(), "");
  }
  // The page that could not be read is kept for a look at it.
  EXPECT_TRUE(
      std::filesystem::exists(eng::Paths::temporaryCachePath() + "/LastPageAdContent.data"));
}

TEST_F(StoreInfoTest, AServerThatNeverAnswersHoldsUpNeitherTheFrameNorTheEntry) {
  test::RawPort silent(true);
  Tesk::TeskSettings::settings().store_site_url = silent.Url("");
  int answered = 0;
  auto waiting = ApplicationInfo::UpdateCurrent([&](const Info& info) {
    EXPECT_FALSE(info);
    ++answered;
  });
  ASSERT_NE(waiting, nullptr);
  // Twenty frames run to their end while the request hangs, which shows that UpdateCurrent does
  // not block.
  Frames(20);
  EXPECT_EQ(answered, 0);
  EXPECT_TRUE(ApplicationInfo::GetCurrent());  // the built-in entry, meanwhile
  waiting->Cancel();                           // as its timeout would
  // The answer to a cancelled request arrives on a frame and not necessarily inside Cancel.
  Frames(2);
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(Logged(Level::Warning, "Load Application Page error:cancelled"), 1);
}

TEST_F(StoreInfoTest, OnIosTheLookupGivesTheEntryAndTheStoreLinksItsId) {
  eng::Application::SetPlatform(eng::RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Tesk::ConstSettings::GetApplicationAlias(), "");  // no built-in iOS entry
  page = R"({"resultCount": 1, "results": [{"trackId": 123456, "artistId": 42,
            "trackName": "Fieldshot", "bundleId": "com.fieldshot.game", "price": 0}]})";
  std::vector<Info> got = Update();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(got[0]);
  // The lookup gives the ids as numbers, and the entry keeps them as text.
  EXPECT_EQ(got[0]->trackId, "123456");
  EXPECT_EQ(got[0]->accountId(), "42");
  EXPECT_EQ(Tesk::ConstSettings::GetApplicationAlias(), "123456");

  page = R"({"resultCount": 0, "results": []})";
  // Forced, since the entry fetched above is still fresh and the empty result would never be asked
  // for.
  EXPECT_EQ(Update(true), std::vector<Info>{std::nullopt});
  EXPECT_EQ(Logged(Level::Error, "AppiOSLookup is empty"), 1);
  EXPECT_EQ(Tesk::ConstSettings::GetApplicationAlias(), "123456");  // the entry stands
}

TEST_F(StoreInfoTest, WithoutAStoreAddressTheEntryInUseAnswersAtOnce) {
  Tesk::TeskSettings::settings().store_site_url.clear();
  int answered = 0;
  // Adds 1 only for an answer that holds an entry, so the total of 1 proves that the caller was
  // answered with one. Even a forced refresh makes no request without an address.
  EXPECT_EQ(ApplicationInfo::UpdateCurrent([&](const Info& info) { answered += bool(info); }, true),
            nullptr);
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(hits, 0);
}

TEST_F(StoreInfoTest, AnUnreadableCacheFallsBackToTheBuiltInEntry) {
  const Info built_in = ApplicationInfo::GetCurrentFromResources(eng::RuntimePlatform::Android);
  ASSERT_TRUE(built_in);
  EXPECT_EQ(built_in->bundleId, "com.fieldshot.game");
  // Not every platform has a built-in entry, so the result has to be checked before it is used.
  EXPECT_FALSE(ApplicationInfo::GetCurrentFromResources(eng::RuntimePlatform::WindowsPlayer));
  // A text cut off in the middle, valid JSON that is not an object, and an object with a value of
  // the wrong type.
  for (const char* text : {"{\"trackName\": ", "[1]", "{\"trackName\": true}"}) {
    SCOPED_TRACE(text);
    NextRun();
    lines.clear();
    // Written after NextRun and before the first GetCurrent of that run, so the broken file is
    // what the lookup meets.
    ASSERT_TRUE(eng::Files::Write(eng::Paths::temporaryCachePath() + "/AppStoreInfo.json", text));
    EXPECT_EQ(ApplicationInfo::GetCurrent(), built_in);
    EXPECT_EQ(Logged(Level::Error, "Read AppStore Info from Cache"), 1);
  }
}

TEST_F(StoreInfoTest, TheDumpShowsTheEntryAndItsAge) {
  nlohmann::json state = Tesk::FrameworkState()["store_info"];
  EXPECT_EQ(state["record"]["bundleId"], "com.fieldshot.game");
  // Null until a refresh has succeeded: the built-in entry has no age.
  EXPECT_TRUE(state["age"].is_null());
  Update();
  At("2026-03-01T13:00");
  state = Tesk::FrameworkState()["store_info"];
  EXPECT_EQ(state["record"]["trackName"], "Field & Shot's");
  // The clock was moved one hour on from the refresh, so the age is 3600 s, give or take the time
  // the test itself takes.
  EXPECT_NEAR(state["age"].get<double>(), 3600, 1);
}

TEST(StoreLanguageCodes, AndroidLanguagesAndIosCountries) {
  struct Case {
    Language language;
    const char* android;
    const char* ios;
  };
  // Android takes a language and iOS a country, which is why Swedish gives "sv" and "se".
  // Ukrainian and None have no codes of their own here and get those of English.
  const Case cases[] = {
      {Language::Arabic, "ar", "bh"},    {Language::Czech, "cs", "cz"},
      {Language::Swedish, "sv", "se"},   {Language::German, "de", "de"},
      {Language::Turkish, "tr", "tr"},   {Language::English, "en", "us"},
      {Language::Ukrainian, "en", "us"}, {Language::None, "en", "us"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplicationInfoLoader::GetLanguageISO2(c.language, eng::RuntimePlatform::Android),
              c.android);
    EXPECT_EQ(
        ApplicationInfoLoader::GetLanguageISO2(c.language, eng::RuntimePlatform::IPhonePlayer),
        c.ios);
  }
}

}  // namespace
