// The service panels' templates on the real art: every part the panels fill in is there and
// starts hidden, every framework text fits its place in every language, and the quit question
// opened over the no-connection panel draws above it and the curtain. With
// FIELDSHOT_PANEL_SHOTS naming a folder, each screen size and language drawn is written there.
#include "app/service_panels.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/render/render_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/core/service_container.h"
#include "framework/localization/csv_reader.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"
#include "framework/ui/dialogue_panel.h"
#include "framework/ui/pause_panel.h"
#include "framework/ui/quit_menu.h"
#include "framework/ui/service_message.h"
#include "framework/ui/warning_panel.h"

namespace {

using Tesk::ServiceMessage;
using Tesk::WarningPanel;
using Tesk::Localization::CSVReader;

// The size in pixels of the window a test draws in, given as the test parameter. It reaches the
// engine through Configure, the sprites through SetUp, and the quit test's middle pixel and
// picture names through GetParam. Each test then opens panels, fills them in, runs frames so that
// they are laid out, and only after that reads parts, text layouts or pixels.
struct Screen {
  int width, height;
};

class ServicePanelsTest : public test::RenderTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void Configure(eng::EngineOptions& o) override {
    // The base settings go first, so that the screen size below is what remains.
    RenderTest::Configure(o);
    o.width = GetParam().width;
    o.height = GetParam().height;
  }
  void SetUp() override {
    RenderTest::SetUp();
    // A fatal failure in the base SetUp ends only that function; without this check the lines
    // below would run on a half-made engine.
    if (HasFatalFailure()) return;
    eng::Paths::SetAssetsPath(FIELDSHOT_ASSETS_DIR);
    eng::Sprites::SetReferenceHeight(float(GetParam().height));
    app::RegisterServicePanels();
    AddCamera("Main Camera", {0.62f, 0.85f, 1.f, 1});
  }

  // The shipped table, key to language to text.
  static std::map<std::string, std::map<std::string, std::string>> Table() {
    // A file that can't be opened raises nothing here, the string is just empty. The callers
    // therefore assert that the table has entries before they loop over it.
    std::ifstream in(std::string(FIELDSHOT_ASSETS_DIR) + "/text/FrameworkTexts.csv");
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, std::map<std::string, std::string>> table;
    // Turns rows into a lookup: the row whose Keys cell is button_yes fills table["button_yes"]
    // with one entry for each other column. If a key comes twice, the later row's text replaces
    // the earlier one.
    for (const auto& row : CSVReader::Read(text.str()))
      for (const auto& [column, cell] : row)
        if (column != "Keys")
          table[CSVReader::ToText(row.at("Keys"))][column] = CSVReader::ToText(cell);
    return table;
  }

  // Whether the text as drawn shows all of itself, on whole lines inside its rectangle, with
  // every glyph in a font, at `min_size` canvas units or more.
  static void ExpectFits(eng::Text* text, float min_size, const std::string& what) {
    const eng::TextLayout& layout = text->layout();
    // The back() below needs at least one line. The assertion leaves only this helper, so the
    // caller goes on to its next text.
    ASSERT_FALSE(layout.lines().empty()) << what;
    // The end of the last line serves as the count of UTF-16 units shown: a text of 20 units whose
    // last line ends at 15 is cut off. Trailing spaces are dropped from the expected length, since
    // losing them loses nothing visible.
    size_t shown = size_t(layout.lines().back().end);
    std::u16string plain = layout.plainText();
    while (!plain.empty() && plain.back() == u' ') plain.pop_back();
    EXPECT_GE(shown, plain.size()) << what << ": cut off";
    // The rectangle is in canvas units and the layout in pixels, so the width is scaled up first.
    // At a scale of 1.5, a place 300 units wide holds lines of up to 450 pixels, plus one pixel of
    // tolerance for rounding.
    float width = text->rectTransform()->rect().width * text->pixelScale();
    for (const eng::TextLine& line : layout.lines())
      EXPECT_LE(line.width, width + 1) << what << ": wider than its place";
    // Glyph 0 is what a font gives for a character it lacks, so this catches a language whose
    // letters the fonts don't cover.
    for (const eng::LaidGlyph& glyph : layout.glyphs())
      EXPECT_TRUE(glyph.id != 0 && glyph.face.face >= 0) << what << ": a glyph without a font";
    // The other way round, from pixels back to canvas units: 33 pixels at a scale of 1.5 are 22
    // units, which just meets a minimum of 22.
    EXPECT_GE(layout.fontSize() / text->pixelScale(), min_size) << what << ": too small";
  }

  // A scene's overlay canvas, 1080 units high, as the scenes make theirs.
  static eng::Transform* SceneCanvas() {
    auto* go = eng::GameObject::Create("Scene Canvas");
    go->AddComponent<eng::RectTransform>();
    go->AddComponent<eng::Canvas>();
    auto* scaler = go->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // A match of 1 scales by height alone: a window of 1280x720 gets 720/1080, or two thirds, and
    // so a canvas 1920 units wide.
    scaler->matchWidthOrHeight = 1;
    return &go->transform();
  }
  // The text on the object of that name in the panel's body.
  static eng::Text* PanelText(const Tesk::DialoguePanel* panel, std::string_view name) {
    // The search starts at the given panel's own body because the dialogue and pause panels both
    // have a "Title" and a "Caption". The first match wins. A miss marks the test as failed
    // without stopping it, and the caller gets null.
    std::vector<eng::Text*> texts;
    panel->panel->gameObject()->GetComponentsInChildren(texts);
    for (eng::Text* t : texts)
      if (t->gameObject()->name() == name) return t;
    ADD_FAILURE() << "no text " << name;
    return nullptr;
  }
};

TEST_P(ServicePanelsTest, TheTemplatesHaveEveryPartAndStartWithThemHidden) {
  WarningPanel* panel = WarningPanel::Show(false);
  ASSERT_FALSE(panel->is_empty_template);
  // Fatal, because the checks below dereference these parts.
  ASSERT_TRUE(panel->panel && panel->title_text && panel->warning_text && panel->image &&
              panel->accept_button && panel->accept_caption && panel->cancel_button &&
              panel->cancel_caption && panel->toggle && panel->toggle_text);
  // Asks for the state in the hierarchy, so a part also counts as hidden when a parent of it is
  // switched off.
  for (eng::Component* part : std::vector<eng::Component*>{
           panel->title_text.get(), panel->warning_text.get(), panel->image.get(),
           panel->accept_button.get(), panel->cancel_button.get(), panel->toggle.get()})
    EXPECT_FALSE(part->gameObject()->activeInHierarchy()) << part->gameObject()->name();
  EXPECT_TRUE(panel->GetComponent<eng::Image>()->raycastTarget);  // the backdrop
  ServiceMessage* message = ServiceMessage::Show("1 KB");
  ASSERT_FALSE(message->is_empty_template);
  EXPECT_EQ(message->message->text, "1 KB");
  // Two frames run first, so that errors logged while the panels are drawn count too.
  Frames(2);
  EXPECT_EQ(Logged(eng::log::Level::Error, ""), 0);
}

TEST_P(ServicePanelsTest, TheToggleTakesItsFirstValueQuietlyAndReportsEachChange) {
  WarningPanel* panel = WarningPanel::Show(true);
  // Starts as the opposite of the expected value, so a call that returned true without writing to
  // it would be noticed.
  bool value = true;
  std::vector<bool> earlier, calls;
  panel->SetToggle("first", [&](bool on) { earlier.push_back(on); });
  panel->SetToggle(
      "Don't show again", [&](bool on) { calls.push_back(on); }, false);
  EXPECT_TRUE(panel->toggle->gameObject()->activeInHierarchy());
  EXPECT_EQ(panel->toggle_text->text, "Don't show again");
  ASSERT_TRUE(panel->TryGetToggleValue(value));
  EXPECT_FALSE(value);
  EXPECT_TRUE(calls.empty()) << "the first value calls nobody";
  // A real change, from false to true, so the second listener hears it exactly once.
  panel->toggle->set_isOn(true);
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_TRUE(earlier.empty()) << "earlier listeners are dropped";
  ASSERT_TRUE(panel->TryGetToggleValue(value));
  EXPECT_TRUE(value);
  panel->SetToggle("");
  EXPECT_FALSE(panel->toggle->gameObject()->activeInHierarchy());
}

// Layout is in canvas units, the same on every screen: one size is enough.
using TextFitTest = ServicePanelsTest;

// Several panels are opened with different mixes of buttons, picture, toggle and progress, and
// each text is measured in the mix it is listed with. All of them stay open while the languages
// take turns.
TEST_P(TextFitTest, EveryTextFitsItsPlaceInEveryLanguage) {
  auto table = Table();
  ASSERT_FALSE(table.empty());
  WarningPanel* offline = WarningPanel::Show(true)->OnAccept({})->OnCancel({});
  offline->SetImage(eng::Sprites::Load(WarningPanel::no_internet_sprite));
  WarningPanel* question = WarningPanel::Show(true)->OnAccept({})->OnCancel({});
  WarningPanel* notice = WarningPanel::Show(true)->OnAccept({});
  WarningPanel* update = WarningPanel::Show(true)->SetTitle("")->OnAccept({});
  WarningPanel* wait = WarningPanel::Show(true)->SetEndlessProgress();
  WarningPanel* choice = WarningPanel::Show(true)->SetToggle("-");
  WarningPanel* network = WarningPanel::Show(true)->SetEndlessProgress();
  WarningPanel* wifi = WarningPanel::Show(true)->OnAccept({})->OnCancel({});
  ServiceMessage* message = ServiceMessage::Show("");
  message->SetAlligment(int(eng::TextAnchor::UpperRight));
  // Ties each key of the table to the text component that has to hold it and to the smallest font
  // size accepted there. A new framework text needs a row here to be checked.
  const struct {
    const char* key;
    eng::Handle<eng::Text> place;
    float min_size;  // canvas units
  } places[] = {
      {"no_connection", offline->warning_text, 22},
      {"button_retry", offline->accept_caption, 16},
      {"button_cancel", offline->cancel_caption, 16},
      {"quit_dialogue", question->warning_text, 22},
      {"button_yes", question->accept_caption, 16},
      {"button_no", question->cancel_caption, 16},
      {"button_ok", notice->accept_caption, 16},
      {"update_downloading", message->message, 14},
      {"try_later", notice->warning_text, 22},
      {"update_title", update->title_text, 22},
      {"update_message", update->warning_text, 22},
      {"please_wait", wait->warning_text, 22},
      {"dont_show_again", choice->toggle_text, 16},
      {"wait_network", network->warning_text, 22},
      {"wifi_only_recommended", wifi->warning_text, 22},
  };
  // The button_yes row decides which languages are tested. The lookups inside the loop may add
  // missing entries to the table, but not to this row, and a std::map keeps its iterators valid on
  // insertion.
  for (const auto& [language, unused] : table["button_yes"]) {
    for (const auto& place : places) {
      // The text is set on the component directly, past the panel's own methods, so its object is
      // switched on here as well.
      place.place->gameObject()->SetActive(true);
      // Set afresh for each language, which also clears the byte count put in front for the
      // language before.
      place.place->text = table[place.key][language];
    }
    // After the byte count the loader puts in front.
    message->message->text = "12.5 MB / 40.0 MB" + message->message->text;
    // The new texts need a frame before their layouts are measured; one serves for all places
    // together.
    Frames(1);
    for (const auto& place : places)
      ExpectFits(place.place.get(), place.min_size, std::string(place.key) + " in " + language);
  }
}

TEST_P(TextFitTest, TheDialoguePanelsTextsFitInEveryLanguage) {
  auto table = Table();
  ASSERT_FALSE(table.empty());
  eng::Transform* canvas = SceneCanvas();
  Tesk::DialoguePanel* dialogue = app::MakeDialoguePanel(canvas);
  Tesk::PausePanel* pause = app::MakePausePanel(canvas);
  dialogue->ShowPanel(true, false);
  pause->ShowPanel(true, false);
  Frames(1);
  ASSERT_TRUE(pause->isVisible());  // shown by code before its first frame: it stays
  const struct {
    const char* key;
    eng::Text* place;
    float min_size;  // canvas units
  } places[] = {
      {"dialogue_title", PanelText(dialogue, "Title"), 36},
      {"dialogue_message", PanelText(dialogue, "Message"), 28},
      {"button_close", PanelText(dialogue, "Caption"), 28},
      {"pause_title", PanelText(pause, "Title"), 36},
      {"button_resume", PanelText(pause, "Caption"), 28},
  };
  for (const auto& [language, unused] : table["button_close"]) {
    for (const auto& place : places) place.place->text = table[place.key][language];
    Frames(1);
    for (const auto& place : places)
      ExpectFits(place.place, place.min_size, std::string(place.key) + " in " + language);
  }
  // The texts follow the language; the panels draw their art.
  Languages::SetDeviceLanguageOverride("Polish");
  // The loop above overwrote the texts by hand, so only a newly built panel can show that texts
  // follow the device language. The pointers in places belong to the destroyed panels and must not
  // be used from here on.
  eng::DestroyImmediate(dialogue->gameObject());
  eng::DestroyImmediate(pause->gameObject());
  pause = app::MakePausePanel(canvas);
  pause->ShowPanel(true, false);
  Frames(2);
  // The expected words are the shipped Polish texts, so a change of that translation has to be
  // made here too.
  EXPECT_EQ(PanelText(pause, "Title")->text, "Pauza");
  EXPECT_EQ(PanelText(pause, "Caption")->text, "Wznów");
  EXPECT_EQ(Logged(eng::log::Level::Error, ""), 0);
  EXPECT_EQ(Logged(eng::log::Level::Warning, ""), 0);
  if (const char* shots = std::getenv("FIELDSHOT_PANEL_SHOTS")) {
    // Removed so that it doesn't stand in the pictures, which show one panel at a time.
    eng::DestroyImmediate(pause->gameObject());
    for (const char* language : {"English", "Arabic", "Japanese", "Polish", "German"}) {
      Languages::SetDeviceLanguageOverride(language);
      for (int which = 0; which < 2; ++which) {
        Tesk::DialoguePanel* panel =
            which == 0 ? app::MakeDialoguePanel(canvas) : app::MakePausePanel(canvas);
        // Here the panel lives for a frame before it is shown, the reverse of the order at the top
        // of the test.
        Frames(1);
        panel->ShowPanel(true);
        Frames(20);
        window->CaptureNow(std::string(shots) + "/dialogue_" + language +
                           (which == 0 ? "_tip.png" : "_pause.png"));
        eng::DestroyImmediate(panel->gameObject());
      }
    }
  }
}

TEST_P(ServicePanelsTest, TheQuitQuestionDrawsAboveTheNoConnectionPanelAndTheCurtain) {
  // A closed curtain, as the service fade is while a scene fails to load.
  auto* curtain = eng::GameObject::Create("Curtain", Tesk::ServiceContainer::canvas());
  // Stretched over the whole service canvas, so the middle pixel read below lies on the curtain
  // unless a panel covers it.
  curtain->AddComponent<eng::RectTransform>()->Stretch();
  curtain->AddComponent<eng::Image>()->color = eng::Color::Black();
  const char* shots = std::getenv("FIELDSHOT_PANEL_SHOTS");
  std::vector<const char*> languages = {"English", "Arabic"};
  // With a folder set there are more languages to look at: six languages with four pictures each
  // make 24 files for each screen size.
  if (shots) languages = {"English", "Arabic", "Japanese", "Russian", "German", "Polish"};
  for (const char* language : languages) {
    Languages::SetDeviceLanguageOverride(language);
    // Opened anew in each pass, after the language is set, so that its texts come out in that
    // language.
    WarningPanel* offline = WarningPanel::ShowNoConnection(true, true)->OnAccept({});
    // The quit menu sits on the panel's own object and so depends on it: the question is closed
    // before the panel is hidden at the end of the pass.
    auto* menu = offline->gameObject()->AddComponent<Tesk::QuitMenu>();
    Frames(3);
    const Screen& screen = GetParam();
    // For the folder "shots" this gives "shots/1280x720_English", to which each picture adds its
    // ending. Without a folder the name is built but not used.
    std::string name = std::string(shots ? shots : "") + "/" + std::to_string(screen.width) + "x" +
                       std::to_string(screen.height) + "_" + language;
    if (shots) {
      // The loader's byte message, as it places it.
      ServiceMessage* bytes = ServiceMessage::Show(
          "12.5 MB / 40.0 MB" + Tesk::LocalizationManager::GetString("update_downloading", ""));
      bytes->SetPosition(int(eng::TextAnchor::LowerCenter));
      bytes->SetAlligment(int(eng::TextAnchor::UpperRight));
      Frames(3);
      window->CaptureNow(name + "_offline.png");
      // Taken away again, so the pixel checks below see the same panels whether or not pictures
      // are written.
      ServiceMessage::Hide();
    }
    menu->ShowQuitDialogue();
    Frames(3);
    // The middle of the screen is the question's cream body, not the black curtain.
    SDL_Color middle = PixelAt(screen.width / 2, screen.height / 2);
    // The black curtain would give 0 in both channels, far below the limit.
    EXPECT_GT(middle.r, 200) << language;
    EXPECT_GT(middle.g, 200) << language;
    if (shots) window->CaptureNow(name + "_quit.png");
    menu->HideDialogue();
    if (shots) {
      // The no-connection panel is still open beneath these last two pictures.
      WarningPanel* wait = WarningPanel::ShowPleaseWait();
      Frames(20);
      window->CaptureNow(name + "_wait.png");
      wait->HideMessage();
      WarningPanel* update = WarningPanel::ShowUpdateApplication();
      Frames(3);
      window->CaptureNow(name + "_update.png");
      update->HideMessage();
    }
    offline->HideMessage();
  }
  EXPECT_EQ(Logged(eng::log::Level::Error, ""), 0);
}

// Two shapes of screen, 16:9 and 20:9. GoogleTest accepts only letters, digits and underscores in
// these names, hence the "x" between the numbers.
INSTANTIATE_TEST_SUITE_P(Screens, ServicePanelsTest,
                         ::testing::Values(Screen{1280, 720}, Screen{2400, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// The alias shares the fixture but counts as a suite of its own, so it needs its own instantiation
// to run. The fixed name works for a single screen only, as names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Screen, TextFitTest, ::testing::Values(Screen{1280, 720}),
                         [](const auto&) { return std::string("1280x720"); });

}  // namespace
