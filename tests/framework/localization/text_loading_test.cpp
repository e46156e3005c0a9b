/*
 * Follows localized texts from their source, be it assets, cache or a loopback server, to the
 * moment their language is announced. Settings, files and the saved language are put in place
 * before Init, which starts the first load; SetLanguage starts later ones. The listener stores
 * each announced language together with the text it could read at that moment, so a test sees both
 * the order and whether the texts were there in time. Loads end some frames later, so the tests
 * wait for conditions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "engine/net/loopback.h"
#include "framework/localization/init_localization.h"
#include "localization_fixture.h"

namespace {

using Languages::Language;
using Tesk::LocalizationManager;
using Tesk::Localization::LoadableLangText;

class TextLoadingTest : public test::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    // Only Russian is served; other names get 404. The handler reads russian_body when a request
    // comes, so a test may change it after SetUp, but only while no request is running, as the
    // server answers on a thread of its own.
    server_.routes().Get(R"(/texts/(\w+)\.json)",
                         [this](const httplib::Request& req, httplib::Response& res) {
                           ++hits;
                           std::string lang = req.matches[1];
                           if (lang == "russian")
                             res.set_content(russian_body, "application/json");
                           else
                             res.status = 404;
                         });
    server_.Start();
    // Comes after the base SetUp, which clears the locale variables. With no saved choice this
    // makes English the first language.
    setenv("LANG", "en_US.UTF-8", 1);
  }
  // Every run, the next launch's too: the texts come in one format and are listened to.
  void Started() override {
    LocalizationTest::Started();
    settings().locale_text_format = uint8_t(Tesk::TextFormat::JsonSingleRoot);
    LocalizationManager::OnLanguageLoaded() += Tesk::Delegate<void(Language)>([this](Language l) {
      announced.push_back(l);
      // Read inside the callback on purpose: "(none)" here would mean that the language was
      // announced before its texts could be used.
      seen.push_back(LocalizationManager::GetString("play", "(none)"));
    });
  }
  void ServeRemotely() { settings().localized_text_path = {server_.Url("/texts/"), ""}; }
  // English from the built-in assets, the other languages from the server.
  void EnglishBuiltIn() {
    ServeRemotely();
    settings().localized_local_storage = {Language::English};
    WriteAsset("texts/english.json", JsonTexts("play", "Play"));
  }
  // Runs frames until `done` holds, for 5 s at least.
  bool Until(const std::function<bool()>& done) {
    return FramesUntil(done, 5000, test::LetThreadsRun);
  }
  bool UntilAnnounced(size_t count) {
    // Counts announcements since the start of the test, not since this call, so a second wait asks
    // for 2.
    return Until([&] { return announced.size() >= count; });
  }
  std::string CachePathOf(const std::string& lang) const {
    // The cache name comes from the address without ".json", although the request itself carries
    // the extension.
    return LoadableLangText::GetCachePath(server_.Url("/texts/") + lang);
  }

  std::string russian_body = JsonTexts("play", "Играть");
  // Atomic because the server's thread raises it while the test reads it.
  std::atomic<int> hits = 0;
  // Belongs to the fixture and not to the engine, so it keeps growing across NextRun().
  std::vector<Language> announced;
  std::vector<std::string> seen;  // "play" as each announcement found it

 private:
  test::LoopbackServer server_;
};

TEST_F(TextLoadingTest, BuiltInTextsArriveBeforeTheirLanguageIsAnnounced) {
  WriteAsset("LanguageText/Textenglish.json", JsonTexts("play", "Play"));
  WriteAsset("LanguageText/Textrussian.json", JsonTexts("play", "Играть"));
  // Before Init there is no table: the default comes back, but the early call is logged.
  EXPECT_EQ(LocalizationManager::GetString("play", "Authored"), "Authored");
  EXPECT_EQ(Logged(eng::log::Level::Error, "You try to get the string [play] early."), 1);
  Tesk::InitLocalization::Init();
  ASSERT_TRUE(UntilAnnounced(1));
  Languages::SetLanguage(Language::Russian);
  // Each announcement is awaited before the next step, so each language has its own entry to
  // compare.
  ASSERT_TRUE(UntilAnnounced(2));
  EXPECT_EQ(announced, (std::vector<Language>{Language::English, Language::Russian}));
  EXPECT_EQ(seen, (std::vector<std::string>{"Play", "Играть"}));
  EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::Russian);
  EXPECT_EQ(hits, 0);
}

TEST_F(TextLoadingTest, AMissingBuiltInFileFallsBackToTheMainLanguage) {
  WriteAsset("LanguageText/Textenglish.json", JsonTexts("play", "Play"));
  WriteAsset("LanguageText/Textrussian.json", "{\"data\":[");  // broken
  // The saved choice wins over the English device locale.
  eng::Prefs::SetInt("CurrentLanguage", int(Language::Russian));
  Tesk::InitLocalization::Init();
  ASSERT_TRUE(UntilAnnounced(1));
  // The chosen language is still announced as Russian; only the texts come from English.
  EXPECT_EQ(announced, std::vector<Language>{Language::Russian});
  EXPECT_EQ(seen, std::vector<std::string>{"Play"});
  EXPECT_EQ(Logged(eng::log::Level::Warning, "Text file for Russian not found !"), 1);
  // The broken table must leave nothing in the cache under the Russian name.
  EXPECT_FALSE(eng::Files::Exists(LoadableLangText::GetCachePath("LanguageText/Textrussian")));
}

// A table past the limit of its kind is refused at once, as a missing one, not parsed at a
// cost of many times its size.
TEST_F(TextLoadingTest, ABuiltInTablePastItsLimitFallsBackToTheMainLanguage) {
  WriteAsset("LanguageText/Textenglish.json", JsonTexts("play", "Play"));
  // The text alone fills the limit, and the 35 bytes of JSON around it take the file over.
  WriteAsset("LanguageText/Textrussian.json",
             JsonTexts("play", std::string(eng::ReadLimits::kTextTable.bytes, 'x')));
  eng::Prefs::SetInt("CurrentLanguage", int(Language::Russian));
  Tesk::InitLocalization::Init();
  ASSERT_TRUE(UntilAnnounced(1));
  EXPECT_EQ(seen, std::vector<std::string>{"Play"});
  EXPECT_EQ(Logged(eng::log::Level::Error, "over 1 MB, the limit for a text table"), 1);
}

// What could not be read back from the cache is not downloaded either.
TEST_F(TextLoadingTest, AnAnswerPastTheTableLimitIsNeitherTakenNorCached) {
  EnglishBuiltIn();
  russian_body = JsonTexts("play", std::string(eng::ReadLimits::kTextTable.bytes, 'x'));
  Tesk::InitLocalization::Init();
  ASSERT_TRUE(UntilAnnounced(1));
  Languages::SetLanguage(Language::Russian);
  ASSERT_TRUE(UntilAnnounced(2));
  EXPECT_EQ(seen, (std::vector<std::string>{"Play", "Play"}));
  // A cache write could come after the announcement, so a few frames pass before its absence is
  // checked.
  Frames(3);
  EXPECT_FALSE(eng::Files::Exists(CachePathOf("russian")));
}

TEST_F(TextLoadingTest, ADownloadIsCachedAndTheCacheAnswersTheNextRun) {
  EnglishBuiltIn();
  eng::Prefs::SetInt("CurrentLanguage", int(Language::Russian));
  Tesk::InitLocalization::Init();
  EXPECT_TRUE(announced.empty());  // not before the download has arrived
  ASSERT_TRUE(UntilAnnounced(1));
  EXPECT_EQ(seen, std::vector<std::string>{"Играть"});
  EXPECT_EQ(hits, 1);
  // The file may appear later than the announcement, so it is waited for.
  ASSERT_TRUE(Until([&] { return eng::Files::Exists(CachePathOf("russian")); }));
  EXPECT_EQ(eng::Files::Read(CachePathOf("russian"), eng::ReadLimits::kTextTable), russian_body);

  NextRun();
  // The server now has another text. Seeing the old one, with the hit count still at 1, proves
  // that the cache answered.
  russian_body = JsonTexts("play", "changed on the server");
  EnglishBuiltIn();
  Tesk::InitLocalization::Init();
  ASSERT_TRUE(UntilAnnounced(2));
  EXPECT_EQ(seen.back(), "Играть");
  EXPECT_EQ(hits, 1);
}

TEST_F(TextLoadingTest, ACorruptCacheIsDeletedAndDownloadedAgain) {
  EnglishBuiltIn();
  // Planted before Init and cut short in the middle of a record, so the loader finds a cache file
  // that it cannot parse.
  ASSERT_TRUE(eng::Files::Write(CachePathOf("russian"), "{\"data\":[{\"key\""));
  eng::Prefs::SetInt("CurrentLanguage", int(Language::Russian));
  Tesk::InitLocalization::Init();
  ASSERT_TRUE(UntilAnnounced(1));
  EXPECT_EQ(seen, std::vector<std::string>{"Играть"});
  EXPECT_EQ(hits, 1);
  ASSERT_TRUE(Until([&] {
    // Compares the content, since the corrupt file would already satisfy a check for existence.
    return eng::Files::Read(CachePathOf("russian"), eng::ReadLimits::kTextTable) == russian_body;
  }));
}

TEST_F(TextLoadingTest, AnAnswerThatIsNoTextRecordIsNotCachedAndKeepsTheBuiltInTexts) {
  EnglishBuiltIn();
  // Sent with a success status, so only parsing can tell that it is no text table.
  russian_body = "<html>maintenance</html>";
  Tesk::InitLocalization::Init();
  ASSERT_TRUE(UntilAnnounced(1));
  Languages::SetLanguage(Language::Russian);
  ASSERT_TRUE(UntilAnnounced(2));
  EXPECT_EQ(seen, (std::vector<std::string>{"Play", "Play"}));
  // Names the language of the texts in use, which differs from the chosen one after a fallback.
  EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::English);
  Frames(3);
  EXPECT_FALSE(eng::Files::Exists(CachePathOf("russian")));
  EXPECT_EQ(Logged(eng::log::Level::Warning, "Text file for Russian not found !"), 1);
}

TEST_F(TextLoadingTest, AnAnswerForALanguageNoLongerWantedIsDropped) {
  EnglishBuiltIn();
  Tesk::InitLocalization::Init();
  ASSERT_TRUE(UntilAnnounced(1));
  Languages::SetLanguage(Language::Russian);  // downloading
  // No frame runs between the two changes, so the Russian answer cannot be taken up before English
  // is wanted again.
  Languages::SetLanguage(Language::English);  // changed back before it arrived
  // The unwanted download still runs to its end and is cached; it is just not shown.
  ASSERT_TRUE(Until([&] { return hits == 1 && eng::Files::Exists(CachePathOf("russian")); }));
  // Gives the late answer time to replace the English texts, which must not happen.
  Frames(2);
  EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::English);
  EXPECT_EQ(LocalizationManager::GetString("play"), "Play");
  EXPECT_EQ(announced.back(), Language::English);
}

TEST_F(TextLoadingTest, WithTextsSwitchedOffTheLanguageIsAnnouncedAtOnce) {
  settings().locale_text_format = uint8_t(Tesk::TextFormat::none);
  Tesk::InitLocalization::Init();
  // No frames have run: with no texts to wait for, the announcement comes from within Init.
  EXPECT_EQ(announced, std::vector<Language>{Language::English});
  EXPECT_EQ(LocalizationManager::GetString("play", "Authored"), "Authored");
  EXPECT_EQ(Logged(eng::log::Level::Error, "early"), 0);
}

TEST_F(TextLoadingTest, TheRefusedTableFormatLoadsNothingAndHoldsNothingUp) {
  // The text parser still reads this format, but the loader refuses it. The language must be
  // announced within Init all the same, or whatever waits for it would hang.
  settings().locale_text_format = uint8_t(Tesk::TextFormat::Obsolete);
  Tesk::InitLocalization::Init();
  EXPECT_EQ(announced, std::vector<Language>{Language::English});
  EXPECT_EQ(
      Logged(eng::log::Level::Error, "LoadableLangText are not supported text format Obsolete"), 1);
}

class OfflineTextLoadingTest : public TextLoadingTest {
  // Offline is an engine option and not a setting, so it is given through this hook.
  void Configure(eng::EngineOptions& options) override { options.offline = true; }
};

TEST_F(OfflineTextLoadingTest, WithoutANetworkTheBuiltInMainLanguageAnswers) {
  EnglishBuiltIn();
  // Russian is neither built in nor cached here, which leaves the English assets as the one source
  // of texts.
  eng::Prefs::SetInt("CurrentLanguage", int(Language::Russian));
  Tesk::InitLocalization::Init();
  ASSERT_TRUE(UntilAnnounced(1));
  EXPECT_EQ(announced, std::vector<Language>{Language::Russian});
  EXPECT_EQ(seen, std::vector<std::string>{"Play"});
  // The server is up and would have answered, so no hits means that no request was sent.
  EXPECT_EQ(hits, 0);
}

}  // namespace
