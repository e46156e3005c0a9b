/*
 * Checks logging by channel and the wrapper that turns a caught exception into a log entry.
 * Information lines pass or not by an explicit switch if one is set, and otherwise by a default
 * that depends on the channel, while warnings and errors go out even on a channel switched off.
 * The exception tests follow the path from a thrown object to its class name, message, trace and
 * closing marker. The logging tests read their results from the lines captured by the fixture.
 */
#include "framework/core/tesk_debug.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/application.h"
#include "framework/core/catched_exception.h"
#include "framework/core/utils.h"
#include "support/engine_fixture.h"

namespace {

using eng::log::Level;
using Tesk::CatchedException;
using Tesk::Utility::DebugMode;
using Tesk::Utility::DebugSettingsFlags;
using Tesk::Utility::TeskDebug;
using Tesk::Utility::TeskDebugExtensions;

const std::string kArrow = "\xE2\x96\xBA";  // U+25BA in UTF-8

struct Channels : test::EngineTest {
  // Counts by level whatever the text, so a test also notices lines it did not expect. Logged, in
  // contrast, looks for a text within the line: "forced on" is found behind its tag.
  int Lines(Level level) const {
    int n = 0;
    for (auto& line : lines) n += line.first == level;
    return n;
  }
};

// The virtual destructor makes the type polymorphic, so the class of the real object can be found
// through a base reference.
struct Scanner {
  virtual ~Scanner() = default;
};
struct WifiScanner : Scanner {};

TEST_F(Channels, TagsNameTheChannel) {
  EXPECT_EQ(TeskDebugExtensions::GetTag(TeskDebug::Localization),
            "Tesk Localization " + kArrow + " ");
  EXPECT_EQ(TeskDebugExtensions::GetTag(TeskDebug::Game), "Tesk Game " + kArrow + " ");
}

TEST_F(Channels, InformationFollowsTheBuildAndTheSwitchWhileErrorsAlwaysGo) {
  // The expected counts are derived from the running build, so the test holds in development and
  // release builds alike.
  const bool development = eng::Application::isDevelopmentBuild();
  TeskDebugExtensions::Log(TeskDebug::Localization, "table loaded");
  EXPECT_EQ(Logged(Level::Info, "Tesk Localization " + kArrow + " table loaded"),
            development ? 1 : 0);
  EXPECT_EQ(Lines(Level::Info), development ? 1 : 0);

  // An explicit switch outranks the build, so this line appears in a release build too.
  TeskDebugExtensions::SetEnabled(TeskDebug::Localization, true);
  TeskDebugExtensions::Log(TeskDebug::Localization, "forced on");
  EXPECT_EQ(Logged(Level::Info, "forced on"), 1);

  TeskDebugExtensions::SetEnabled(TeskDebug::ADS, false);
  TeskDebugExtensions::Log(TeskDebug::ADS, "hidden");
  TeskDebugExtensions::Warning(TeskDebug::ADS, "slow");
  TeskDebugExtensions::Error(TeskDebug::ADS, "broken");
  EXPECT_EQ(Logged(Level::Info, "hidden"), 0);
  EXPECT_EQ(Logged(Level::Warning, "Tesk ADS " + kArrow + " slow"), 1);
  EXPECT_EQ(Logged(Level::Error, "Tesk ADS " + kArrow + " broken"), 1);

  // Back to the defaults, not forced off.
  TeskDebugExtensions::SetAllModes(DebugMode::Default);
  EXPECT_EQ(TeskDebugExtensions::IsEnabled(TeskDebug::ADS), development);
  EXPECT_EQ(TeskDebugExtensions::GetMode(TeskDebug::Localization), DebugMode::Default);
}

TEST_F(Channels, SettingsFlagsDecideAudioAndSceneLoaderUntilSwitched) {
  // With no settings source these channels are off even in a development build, unlike
  // Localization and ADS.
  EXPECT_FALSE(TeskDebugExtensions::IsEnabled(TeskDebug::Audio));
  EXPECT_FALSE(TeskDebugExtensions::IsEnabled(TeskDebug::SceneLoader));
  EXPECT_FALSE(TeskDebugExtensions::IsEnabled(TeskDebug::Analytics));

  // Both flags are set, which turns on Audio and SceneLoader without any call to SetEnabled.
  TeskDebugExtensions::SetSettingsSource([] { return DebugSettingsFlags{true, true}; });
  EXPECT_TRUE(TeskDebugExtensions::IsEnabled(TeskDebug::SceneLoader));
  TeskDebugExtensions::Log(TeskDebug::Audio, "stream made");
  EXPECT_EQ(Logged(Level::Info, "Tesk Audio " + kArrow + " stream made"), 1);

  // The flags still say true here, but the explicit switch wins over them.
  TeskDebugExtensions::SetEnabled(TeskDebug::Audio, false);
  TeskDebugExtensions::Log(TeskDebug::Audio, "silenced");
  EXPECT_EQ(Logged(Level::Info, "silenced"), 0);
}

TEST_F(Channels, LinesCanNameTheClassOfTheirSource) {
  TeskDebugExtensions::SetEnabled(TeskDebug::Game, true);
  WifiScanner scanner;
  const Scanner& base = scanner;
  // The argument is a Scanner reference, yet the line names WifiScanner. Nothing is put between
  // name and text, so the text brings its own colon.
  TeskDebugExtensions::Log(TeskDebug::Game, base, ": started");
  EXPECT_EQ(Logged(Level::Info, "Tesk Game " + kArrow + " WifiScanner: started"), 1);
}

TEST_F(Channels, ExceptionsAreLoggedAsCaughtWithTheTagInFront) {
  try {
    throw std::out_of_range("no such clip");
  } catch (...) {
    // The exception is not passed in; the call picks up the one being handled, so it has to stand
    // inside the catch block.
    TeskDebugExtensions::Exception(TeskDebug::Audio, "load:");
  }
  ASSERT_EQ(Lines(Level::Exception), 1);
  EXPECT_EQ(lines.back().second,
            "Tesk Audio " + kArrow + " load: out_of_range - no such clip\n^^^");
}

namespace net {
// Its class name is expected without the net:: in front.
struct Timeout : std::runtime_error {
  Timeout() : std::runtime_error("after 5 s") {}
};
template <class T>
struct Failure : std::exception {};
}  // namespace net
// Has no what(), so the wrapper can report only the class and leaves the message empty.
struct NotAStdException {};

TEST(CatchedException, NamesTheCaughtClassAfterThePrefix) {
  // The prefix, class and message are joined as "Tag Timeout - after 5 s". Objects that are not
  // std::exception keep the dash with nothing after it, and a null pointer is reported as none.
  struct Case {
    std::exception_ptr e;
    const char* message;
  } cases[] = {
      {std::make_exception_ptr(std::runtime_error("boom")), "Tag runtime_error - boom"},
      {std::make_exception_ptr(net::Timeout()), "Tag Timeout - after 5 s"},
      {std::make_exception_ptr(NotAStdException()), "Tag NotAStdException - "},
      {std::make_exception_ptr(42), "Tag int - "},
      {nullptr, "Tag none - "},
  };
  for (auto& c : cases) {
    CatchedException wrapped("Tag", c.e);
    EXPECT_EQ(wrapped.message(), c.message);
    EXPECT_STREQ(wrapped.what(), c.message);
  }
  // Only the two ends of the name are compared, because the spelling of the unnamed namespace
  // between them varies with the compiler.
  CatchedException templated("Tag", std::make_exception_ptr(net::Failure<net::Timeout>()));
  // Namespaces go from the class itself, not from its template arguments.
  EXPECT_THAT(templated.innerClassName(), testing::StartsWith("Failure<"));
  EXPECT_THAT(templated.innerClassName(), testing::EndsWith("net::Timeout>"));
}

TEST(CatchedException, KeepsTheCaughtExceptionForRethrowing) {
  CatchedException wrapped("Tag", std::make_exception_ptr(net::Timeout()));
  EXPECT_EQ(wrapped.innerMessage(), "after 5 s");
  // The concrete type survives the wrapping, so a caller can rethrow and still catch net::Timeout
  // rather than a general error.
  EXPECT_THROW(std::rethrow_exception(wrapped.inner()), net::Timeout);
}

TEST(CatchedException, TraceLosesPlaceholderLocationsAndEndsInAMarker) {
  const std::string placeholder = " (at <00000000000000000000000000000000>:0)";
  CatchedException wrapped("Tag", std::make_exception_ptr(std::runtime_error("x")),
                           "Load ()" + placeholder + "\nStart ()" + placeholder);
  // Each frame loses its location suffix but keeps its own line, and the marker follows on a line
  // of its own.
  EXPECT_EQ(wrapped.stackTrace(), "Load ()\nStart ()\n^^^");
  EXPECT_EQ(CatchedException("Tag", nullptr).stackTrace(), "\n^^^");
}

using Caught = test::EngineTest;

TEST_F(Caught, TheExceptionBeingHandledIsLoggedWithItsTrace) {
  try {
    throw std::invalid_argument("bad key");
  } catch (...) {
    // Both calls find the current exception themselves. The first does not consume it, so the
    // second logs the same one under another prefix.
    CatchedException::Log("Prefs");
    Tesk::Utils::LogException("Utils");
  }
  // Outside a catch block the exception and its trace are handed over explicitly.
  CatchedException("Web", std::make_exception_ptr(std::runtime_error("down")), "Get ()").Log();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].first, Level::Exception);
  // With no trace, a single line break separates message and marker; no blank line is left for the
  // missing trace.
  EXPECT_EQ(lines[0].second, "Prefs invalid_argument - bad key\n^^^");
  EXPECT_EQ(lines[1].second, "Utils invalid_argument - bad key\n^^^");
  EXPECT_EQ(lines[2].second, "Web runtime_error - down\nGet ()\n^^^");
}

}  // namespace
