/*
 * Drives touches, keys and app state changes through whole engine frames, and tests the input
 * script parser by itself. In the frame tests a Push call queues an event, Frames delivers it, and
 * the state read afterwards belongs to the last frame run, so each expectation depends on the
 * number of frames since the push. The parser tests need no engine: Parse returns a script, or
 * nothing along with an error text, and Format turns an event back into its line.
 */
#include "engine/core/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "input_script.h"
#include "support/engine_fixture.h"

namespace {

class InputFrames : public test::EngineTest {
 protected:
  // The height enters the expected positions: pushes measure y from the top and touches from the
  // bottom, so a push at y 50 is read back as 600 - 50 = 550.
  void Configure(eng::EngineOptions& o) override {
    o.width = 800;
    o.height = 600;
  }
};

TEST_F(InputFrames, TouchPhasesAcrossFrames) {
  eng::Input::PushDown(0, 100, 50);
  Frames(1);
  ASSERT_EQ(eng::Input::touchCount(), 1);
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Began);
  EXPECT_EQ(eng::Input::GetTouch(0).position,
            (eng::Vec2{100, 550}));  // y flipped: origin bottom left
  // With no new event a held finger stays in the list and only its phase changes.
  Frames(1);
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Stationary);
  eng::Input::PushMove(0, 110, 50);
  Frames(1);
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Moved);
  // The delta is the way moved since the frame before: 110 - 100 = 10 in x, and nothing in y.
  EXPECT_EQ(eng::Input::GetTouch(0).deltaPosition, (eng::Vec2{10, 0}));
  eng::Input::PushUp(0, 120, 50);
  // A lifted finger stays for one more frame as Ended, at the place where it was lifted, and
  // leaves the list in the frame after.
  Frames(1);
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Ended);
  EXPECT_EQ(eng::Input::GetTouch(0).position.x, 120);
  Frames(1);
  EXPECT_EQ(eng::Input::touchCount(), 0);
}

TEST_F(InputFrames, ATapWithinOneFrameShowsBeganThenEnded) {
  eng::Input::PushDown(0, 10, 10);
  eng::Input::PushUp(0, 10, 10);
  // Both events are queued before the same frame. The lift is held back by one frame, so code that
  // polls once a frame still sees both phases.
  Frames(1);
  ASSERT_EQ(eng::Input::touchCount(), 1);
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Began);
  Frames(1);
  ASSERT_EQ(eng::Input::touchCount(), 1);
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Ended);
}

TEST_F(InputFrames, SeveralFingersAndKeysOfThisFrame) {
  eng::Input::PushDown(0, 1, 1);
  eng::Input::PushDown(1, 2, 2);
  eng::Input::PushKey(SDLK_ESCAPE);
  Frames(1);
  EXPECT_EQ(eng::Input::touchCount(), 2);
  EXPECT_EQ(eng::Input::GetTouch(1).fingerId, 1);
  EXPECT_TRUE(eng::Input::GetKeyDown(eng::Input::Escape()));
  Frames(1);
  // A key press counts only for the frame that delivered it.
  EXPECT_FALSE(eng::Input::GetKeyDown(eng::Input::Escape()));
}

struct AppListener : eng::Component {
  std::vector<std::string> events;
  void OnApplicationPause(bool p) override { events.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { events.push_back(f ? "focus" : "blur"); }
};

TEST_F(InputFrames, BackgroundAndForegroundReachComponentsAsOnAPhone) {
  auto* l = eng::GameObject::Create("l")->AddComponent<AppListener>();
  eng::Input::PushDown(0, 5, 5);
  Frames(1);
  // Going to the background cancels the held finger instead of ending it, so a game can tell it
  // from a real lift. Focus is lost before the pause and comes back after the resume.
  eng::Input::PushBackground(true);
  Frames(1);
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Canceled);
  eng::Input::PushBackground(false);
  Frames(1);
  EXPECT_EQ(l->events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST(InputScriptParse, ReadsEveryEventKind) {
  std::string error;
  auto s = eng::InputScript::Parse(
      "# a comment\n\n1 down 10 20\n2 move 10.5 21 1\n3 up 11 22\n4 key Escape\n"
      "5 background\n6 foreground\n2 key F12\n",
      &error);
  ASSERT_TRUE(s) << error;
  // The comment and the blank line give no event, which leaves seven. Sorting by frame moves the
  // final "2 key F12" up to index 2, behind the move of the same frame.
  ASSERT_EQ(s->events().size(), 7u);
  EXPECT_EQ(s->events()[1].finger, 1);
  EXPECT_FLOAT_EQ(s->events()[1].x, 10.5f);
  EXPECT_EQ(s->events()[2].key, "F12");  // sorted by frame, file order kept
  EXPECT_EQ(s->events()[4].key, "Escape");
}

// Editors on some systems start a UTF-8 file with a byte-order mark.
TEST(InputScriptParse, SkipsAByteOrderMarkAtTheStart) {
  // The first literal is split after the mark because a hex escape takes in as many hex digits as
  // follow: "\xBF1" would be read as one escape that is too large. In the second text a "#"
  // follows, which is no hex digit.
  for (const char* text : {"\xEF\xBB\xBF"
                           "1 key Escape\n",
                           "\xEF\xBB\xBF# a script\n1 key Escape\n"}) {
    std::string error;
    auto s = eng::InputScript::Parse(text, &error);
    ASSERT_TRUE(s) << text << " -> " << error;
    ASSERT_EQ(s->events().size(), 1u);
    EXPECT_EQ(s->events()[0].key, "Escape");
  }
}

TEST(InputScriptParse, RejectsBadLinesWithTheirNumber) {
  using namespace std::string_literals;
  struct Case {
    // A std::string, not a char pointer, because some cases hold a NUL byte in the middle. Their
    // "s" suffix keeps the full length, where a pointer would end the text at the NUL.
    std::string text;
    const char* why;
  } cases[] = {
      {"0 down 1 1", "line 1"},
      {"x down 1 1", "frame"},
      {"1 down 1", "X Y"},
      {"1 down a 1", "numbers"},
      {"1 down 1 1 12", "FINGER"},
      {"1 key NotAKey", "unknown key"},
      {"1 jump", "unknown event"},
      {"# ok\n1 background now", "line 2"},
      // A name is never cut short at a NUL byte, nor a comment read past one.
      {"1 key Escape\n2 key Escape\0junk"s, "line 2: a NUL byte"},
      {"1 screenshot a\0.png"s, "line 1: a NUL byte"},
      {"1 key Escape\n\n# note\0\n"s, "line 3: a NUL byte"},
      {"1 text", "text needs"},
      {"1 text ", "text needs"},
      {"1 text\tabc", "text needs"},
      {"1 text caf\xC3", "not UTF-8"},       // cut short
      {"1 text \xC0\xAF", "not UTF-8"},      // overlong
      {"1 text \xED\xA0\x80", "not UTF-8"},  // a surrogate
      {"1 network", "network needs"},
      {"1 network wifi", "network needs"},
      {"1 network lan now", "network needs"},
      {"1 network LAN", "network needs"},
      // A byte-order mark is skipped only at the start.
      {"1 key Escape\n\xEF\xBB\xBF"
       "2 key Space",
       "line 2"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(eng::InputScript::Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
  }
}

// A text line keeps every byte after the one space that follows the word.
TEST(InputScriptParse, TextKeepsItsSpacesAndUtf8) {
  // Just one space is the separator and the rest is text. "3 text" with two spaces behind it gives
  // a single space, while the same line with one space is refused in the table above as having no
  // text.
  struct Case {
    const char* line;
    const char* text;
  } cases[] = {
      {"3 text 2580", "2580"},
      {"3 text   two  spaces  ", "  two  spaces  "},
      {"3 text  ", " "},
      {"3 text Zoë 東京 مرحبا", "Zoë 東京 مرحبا"},
      {"3 text tab\there", "tab\there"},
      {"3 text # not a comment", "# not a comment"},
      {"3 text crlf \r", "crlf "},  // only the line ending's carriage return goes
  };
  for (auto& c : cases) {
    std::string error;
    auto s = eng::InputScript::Parse(c.line, &error);
    ASSERT_TRUE(s) << c.line << " -> " << error;
    ASSERT_EQ(s->events().size(), 1u);
    EXPECT_EQ(s->events()[0].kind, eng::ScriptEvent::Kind::Text);
    EXPECT_EQ(s->events()[0].key, c.text) << c.line;
    // Formatting gives back the line that was parsed, spaces included. For the last case the
    // carriage return is gone, since it was never part of the text.
    EXPECT_EQ(eng::InputScript::Format(s->events()[0]), std::string("3 text ") + c.text);
  }
}

TEST(InputScriptParse, NetworkLinesNameTheReachability) {
  using R = eng::NetworkReachability;
  std::string error;
  // The last line ends in a carriage return and a line feed. The return has to be dropped before
  // the word is matched, or "lan" would not be recognised.
  auto s = eng::InputScript::Parse("1 network none\n2 network carrier\n3 network lan\r\n", &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->events().size(), 3u);
  const R want[] = {R::NotReachable, R::ReachableViaCarrierDataNetwork,
                    R::ReachableViaLocalAreaNetwork};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s->events()[i].kind, eng::ScriptEvent::Kind::Network);
    EXPECT_EQ(s->events()[i].network, want[i]);
  }
  EXPECT_EQ(eng::InputScript::Format(s->events()[1]), "2 network carrier");
}

}  // namespace
