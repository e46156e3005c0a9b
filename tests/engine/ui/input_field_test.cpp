// Input fields fed by SDL text-input and key events: focus, content types, the character
// limit, masking, backspace, submit and the end of an edit.
#include "engine/ui/input_field.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <cstring>

#include "engine/ui/text.h"
#include "text_input.h"
#include "ui_fixture.h"

namespace {

using eng::ContentType;

// Drives an input field through the SDL event queue, as a keyboard would, and reads back its
// value, its displayed text and its callbacks. SetUp builds a box with a text and a hint as
// children and joins them to the field. Type and Key only queue an event, so a frame must run
// before a test looks at the result. The field has to be focused first, by a tap or by
// ActivateInputField, or the text is dropped.
class InputFieldTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone; without this check the
    // lines below would run on a half-built scene.
    if (HasFatalFailure()) return;
    auto* box = Box("field", root(), {0, 0}, {120, 30});
    auto* text = Node("text", &box->transform())->gameObject()->AddComponent<eng::Text>();
    text->rectTransform()->Stretch();
    auto* hint = Node("hint", &box->transform())->gameObject()->AddComponent<eng::Text>();
    hint->text = "Name…";
    field = box->gameObject()->AddComponent<eng::InputField>();
    field->textComponent = text;
    field->placeholder = hint;
    field->onValueChanged.Add([this](const std::string&) { ++changes; });
    field->onEndEdit.Add([this](const std::string& s) { ended.push_back(s); });
    field->onSubmit.Add([this](const std::string& s) { submitted.push_back(s); });
  }
  static void Type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL's text buffer is a fixed array. The zeroed event and the size less one keep the
    // terminator, and a longer string is cut by bytes, perhaps inside a character.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
  }
  static void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  // What the player sees, which may carry a caret or asterisks; field->text() is the value itself.
  eng::Text* shown() { return field->textComponent.get(); }

  eng::InputField* field = nullptr;
  int changes = 0;
  std::vector<std::string> ended, submitted;
};

TEST_F(InputFieldTest, ATapFocusesItAndTypedTextGoesToTheEnd) {
  Type("ignored");  // nothing is focused yet
  Frames(1);
  Tap(80, 60);
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(events->currentSelectedGameObject(), field->gameObject());
  Type("Zoë");
  Type(" 42");
  Frames(1);
  EXPECT_EQ(field->text(), "Zoë 42");
  // One call for each text event, not for each character, and none for the text typed before the
  // focus.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(shown()->text, "Zoë 42|");  // the caret while focused
  EXPECT_FALSE(field->placeholder->enabled());
}

struct ContentCase {
  ContentType type;
  // Counts characters, not bytes, and 0 sets no limit.
  int limit;
  const char* typed;
  const char* text;
  const char* shown;  // once the edit has ended
};

// Rejected characters don't use up the limit: the Pin case drops the minus, a and b from
// "-12ab345", then stops at 1234. An integer keeps a minus only at the front, a decimal only its
// first point.
TEST_F(InputFieldTest, ContentTypesAndTheLimitDecideWhatIsKept) {
  const ContentCase cases[] = {
      {ContentType::Standard, 5, "hello world", "hello", "hello"},
      {ContentType::Standard, 3, "日本語です", "日本語", "日本語"},
      {ContentType::IntegerNumber, 0, "-12a-3", "-123", "-123"},
      {ContentType::DecimalNumber, 0, "3.1.4x", "3.14", "3.14"},
      {ContentType::Alphanumeric, 0, "a b!c9é", "abc9", "abc9"},
      {ContentType::Pin, 4, "-12ab345", "1234", "****"},
      {ContentType::Password, 0, "pä55", "pä55", "****"},
  };
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Typed text is appended, so the last case's value must go first.
    field->SetTextWithoutNotify("");
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->ActivateInputField();
    Type(c.typed);
    Frames(1);
    // Ends the edit so that the caret is gone from the displayed text.
    field->DeactivateInputField();
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(shown()->text, c.shown);
    EXPECT_FALSE(shown()->supportRichText);
  }
  // Set from code, the same rules apply.
  field->contentType = ContentType::Pin;
  field->characterLimit = 4;
  field->set_text("98x7654");
  EXPECT_EQ(field->text(), "9876");
}

// The é takes two bytes in UTF-8, and one backspace removes both. Return fires onSubmit and
// onEndEdit once each and drops the selection, so the later text goes nowhere.
TEST_F(InputFieldTest, BackspaceTakesACharacterAndReturnSubmits) {
  Tap(80, 60);
  Type("café");
  Key(SDLK_BACKSPACE);
  Frames(1);
  EXPECT_EQ(field->text(), "caf");
  Key(SDLK_RETURN);
  Frames(1);
  EXPECT_THAT(submitted, ::testing::ElementsAre("caf"));
  EXPECT_THAT(ended, ::testing::ElementsAre("caf"));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(shown()->text, "caf");
  Type("more");
  Frames(1);
  EXPECT_EQ(field->text(), "caf");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
  Tap(80, 60);
  Type("ok");
  Frames(1);
  Tap(5, 5);
  EXPECT_FALSE(field->isFocused());
  EXPECT_THAT(ended, ::testing::ElementsAre("ok"));
  // Leaving the field ends the edit without submitting it.
  EXPECT_TRUE(submitted.empty());
  field->set_text("");
  EXPECT_TRUE(field->placeholder->enabled());
}

// A script's text lines come as Input::PushText, in order with the keys of the frame.
TEST_F(InputFieldTest, ScriptedTextKeepsItsSpacesAndItsPlaceAmongTheKeys) {
  eng::Input::PushText("lost");
  Frames(1);
  EXPECT_EQ(Logged(eng::log::Level::Info, "typed text with no input field selected is ignored"), 1);
  Tap(80, 60);
  eng::Input::PushText(" Zoë ab");
  eng::Input::PushKey(SDLK_BACKSPACE);
  eng::Input::PushText("c  ");
  Frames(1);
  // The backspace takes the b, before the c arrives. Handled after all the text, it would take a
  // trailing space instead and leave " Zoë abc ". Each of the three inputs counts as one change.
  EXPECT_EQ(field->text(), " Zoë ac  ");
  EXPECT_EQ(changes, 3);
}

}  // namespace
