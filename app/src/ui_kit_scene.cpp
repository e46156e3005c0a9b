#include "ui_kit_scene.h"

#include <memory>
#include <string>

#include "app/service_panels.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/enum_names.h"
#include "framework/core/pause_manager.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/language_text_key.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"
#include "framework/ui/access_gate_window.h"
#include "framework/ui/dialogue_panel.h"
#include "framework/ui/no_internet_plug.h"
#include "framework/ui/quit_menu.h"
#include "framework/ui/service_message.h"
#include "framework/ui/warning_panel.h"
#include "ui_build.h"

namespace app {

constexpr const char* kUiKitScene = "ui-kit";

// What the scene keeps between presses, and the status line that says what is in force.
class UiKit final : public eng::Component {
 public:
  eng::Handle<eng::GameObject> canvas;  // the buttons: hidden while the gate is open
  eng::Handle<eng::Text> status;
  eng::Handle<Tesk::NoInternetPlug> plug;
  eng::Handle<Tesk::QuitMenu> quit;
  eng::Handle<Tesk::DialoguePanel> dialogue;
  eng::Handle<eng::RectTransform> plug_picture;  // at the reading start of the plug's banner
  int next_message_position = 0;                 // text anchor 0 to 8 of the next service message
  std::unique_ptr<Tesk::AccessGateWindow> gate;
  eng::Handle<eng::GameObject> gate_canvas;
  const char* gate_state = "shut";

 protected:
  void Update() override;

 private:
  // What the status line shows; it is written again only when one of these changes.
  struct Shown {
    Languages::Language language = Languages::Language::None;
    eng::NetworkReachability network = eng::NetworkReachability::NotReachable;
    int message = -1;
    bool plug = false;
    const char* gate = nullptr;
    bool operator==(const Shown&) const = default;
  };
  Shown shown_;
  eng::NetworkReachability network_ = eng::NetworkReachability::NotReachable;
  float next_network_check_ = 0;  // unscaled time
};

namespace {

using Tesk::LocalizationManager;
using Tesk::WarningPanel;

constexpr eng::Color kCover{0.08f, 0.06f, 0.12f, 1};  // the game's cover and curtain colour
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kBanner{0.1f, 0.08f, 0.15f, 0.92f};
constexpr int kColumns = 3;
constexpr eng::Vec2 kCell{440, 100};
constexpr eng::Vec2 kGap{28, 22};
constexpr float kNetworkCheckSeconds = 1;

const char* const kPositionNames[] = {"upper left",  "upper centre",  "upper right",
                                      "middle left", "middle centre", "middle right",
                                      "lower left",  "lower centre",  "lower right"};

const char* NetworkName(eng::NetworkReachability reachability) {
  switch (reachability) {
    case eng::NetworkReachability::NotReachable:
      return "none";
    case eng::NetworkReachability::ReachableViaCarrierDataNetwork:
      return "carrier";
    case eng::NetworkReachability::ReachableViaLocalAreaNetwork:
      return "lan";
  }
  return "";
}

// The code the hidden menu's gate opens on, and so the kit's: the setting hidden_menu_code. Unset
// (as shipped), the gate stays shut (and says so once in the log) whatever is typed.
std::string HiddenMenuCode() { return Tesk::TeskSettings::hiddenMenuCode(); }

void ShowTryLater(UiKit&) { WarningPanel::ShowWarningTryLater()->OnAccept(nullptr); }

void ShowPleaseWait(UiKit&) { WarningPanel::ShowPleaseWait(); }

// As the loader shows it: accept tries again, which here only closes the panel.
void ShowNoConnection(UiKit&) { WarningPanel::ShowNoConnection()->OnAccept(nullptr); }

void ShowUpdateApplication(UiKit&) { WarningPanel::ShowUpdateApplication(); }

// Every part of the panel at once, beneath the curtain as an ordered view; the backdrop closes
// it.
void ShowPlainPanel(UiKit&) {
  WarningPanel::Show(
      LocalizationManager::GetString("try_later", "Oh, something broken. Please try again later."),
      false)
      ->SetTitle(LocalizationManager::GetString("no_connection", "No internet connection"))
      ->SetImage(eng::Sprites::Load(WarningPanel::no_internet_sprite))
      ->SetToggle(LocalizationManager::GetString("dont_show_again", "Don't show again"))
      ->OnAccept(nullptr)
      ->OnCancel(nullptr)
      ->OnFadeClick(nullptr, true);
}

// Each press shows the message at the next of its nine places, as the loader words it.
void ShowServiceMessage(UiKit& kit) {
  std::string text =
      "3.2 MB / 12.0 MB" + LocalizationManager::GetString(
                               "update_downloading", " Please wait, the update is downloading.");
  Tesk::ServiceMessage::Show(text)->SetPosition(kit.next_message_position);
  kit.next_message_position = (kit.next_message_position + 1) % 9;
}

void HideServiceMessage(UiKit&) { Tesk::ServiceMessage::Hide(); }

void ShowDialoguePanel(UiKit& kit) {
  if (Tesk::DialoguePanel* dialogue = kit.dialogue.get()) dialogue->ShowPanel(true);
}

// The pause panel follows the pause: pausing shows it, its Resume or backdrop ends the pause.
void ShowPausePanel(UiKit&) { Tesk::PauseManager::SetPause(true); }

void ShowQuitMenu(UiKit& kit) {
  if (Tesk::QuitMenu* quit = kit.quit.get()) quit->ShowQuitDialogue();
}

// As the hidden menu opens it: the gate alone on the screen, Cancel goes back to this scene.
void OpenGate(UiKit& kit) {
  if (kit.gate_canvas) return;
  eng::Handle<UiKit> self = &kit;
  kit.gate = std::make_unique<Tesk::AccessGateWindow>(
      HiddenMenuCode(),
      [self](const std::string&) {
        if (UiKit* k = self.get()) k->gate_state = "opened";
      },
      std::string(kUiKitScene), true);
  kit.gate_canvas = kit.gate->baseTran->transform().parent()->gameObject();
  kit.gate_state = "shut";
  if (eng::GameObject* buttons = kit.canvas.get()) buttons->SetActive(false);
}

// Turns the plug's check on and off; off, the plug hides.
void TogglePlug(UiKit& kit) {
  Tesk::NoInternetPlug* plug = kit.plug.get();
  if (!plug) return;
  plug->set_enabled(!plug->enabled());
  if (!plug->enabled())
    if (eng::GameObject* banner = plug->plug.get()) banner->SetActive(false);
}

template <Languages::Language L>
void SwitchLanguage(UiKit&) {
  Languages::SetLanguage(L);
}

// Adding a button is adding a line.
const UiKitEntry kEntries[] = {
    {"Try later", "ShowTryLater", ShowTryLater},
    {"Please wait", "ShowPleaseWait", ShowPleaseWait},
    {"No connection", "ShowNoConnection", ShowNoConnection},
    {"Update application", "ShowUpdateApplication", ShowUpdateApplication},
    {"Plain panel", "ShowPlainPanel", ShowPlainPanel},
    {"Message: next place", "ShowServiceMessage", ShowServiceMessage},
    {"Hide service message", "HideServiceMessage", HideServiceMessage},
    {"Quit menu", "ShowQuitMenu", ShowQuitMenu},
    {"Dialogue panel", "ShowDialoguePanel", ShowDialoguePanel},
    {"Pause panel", "ShowPausePanel", ShowPausePanel},
    {"Access gate", "OpenAccessGate", OpenGate},
    {"No-internet plug on/off", "ToggleNoInternetPlug", TogglePlug},
    {"English", "LanguageEnglish", SwitchLanguage<Languages::Language::English>},
    {"Polish", "LanguagePolish", SwitchLanguage<Languages::Language::Polish>},
    {"Arabic", "LanguageArabic", SwitchLanguage<Languages::Language::Arabic>},
    {"Japanese", "LanguageJapanese", SwitchLanguage<Languages::Language::Japanese>},
};

eng::Text* Caption(eng::RectTransform* rt, const char* text, int size) {
  eng::Text* caption = ui::AddText(rt, text, size, kWhite);
  caption->resizeTextForBestFit = true;
  caption->resizeTextMinSize = 16;
  caption->resizeTextMaxSize = size;
  ui::AddOutline(caption, 2);
  return caption;
}

// The game's pill button with a developer's caption on its face.
void KitButton(const UiKitEntry& entry, eng::Transform* parent, eng::Vec2 at, UiKit* kit) {
  auto* rt = ui::Place(entry.name, parent, {0.5f, 1}, at, kCell);
  auto* face = rt->gameObject()->AddComponent<eng::Image>();
  face->sprite = eng::Sprites::Load("art/ui/service/button_accept_up.svg");
  face->type = eng::ImageType::Sliced;
  face->border = {46, 0, 46, 0};
  eng::Button* button = ui::AddPressedLook(face, "art/ui/service/button_accept");
  eng::RectTransform* label = ui::Fill("Caption", &rt->transform());
  label->set_offsetMin({30, 16});  // clear of the side below the face
  label->set_offsetMax({-30, -6});
  Caption(label, entry.label, 34);
  eng::Handle<UiKit> owner = kit;
  auto action = entry.action;
  button->onClick.Add([owner, action] {
    if (UiKit* k = owner.get()) action(*k);
  });
}

// A banner across the bottom while the program sees no network, clear of the buttons.
Tesk::NoInternetPlug* Plug(eng::Transform* canvas, UiKit* kit) {
  // The watcher's object is the banner's strip: it takes presses there (and is listed there).
  auto* holder = ui::Place("NoInternetPlug", canvas, {0.5f, 0}, {0, 0}, {0, 120});
  holder->SetAnchors({0, 0}, {1, 0});
  holder->set_sizeDelta({0, 120});
  auto* banner = ui::Fill("Plug", &holder->transform());
  banner->gameObject()->AddComponent<eng::Image>()->color = kBanner;
  auto* picture = ui::Place("Picture", &banner->transform(), {0, 0.5f}, {40, 0}, {160, 100});
  ui::AddImage(picture, Tesk::WarningPanel::no_internet_sprite)->preserveAspect = true;
  kit->plug_picture = picture;
  auto* line = ui::Fill("Text", &banner->transform());
  line->set_offsetMin({230, 10});
  line->set_offsetMax({-230, -10});
  Caption(line, "", 44);
  // Follows the language: the texts may still be on their way when the scene is built.
  auto* text = line->gameObject()->AddComponent<Tesk::Localization::LanguageTextKey>();
  text->text_key = "no_connection";
  text->defaultValue = "No internet connection";
  banner->gameObject()->SetActive(false);
  // Given its plug before it is enabled, so that the first check, at once, can show it.
  holder->gameObject()->SetActive(false);
  auto* plug = holder->gameObject()->AddComponent<Tesk::NoInternetPlug>();
  plug->plug = banner->gameObject();
  holder->gameObject()->SetActive(true);
  return plug;
}

}  // namespace

void UiKit::Update() {
  float now = eng::Time::unscaledTime();
  if (now >= next_network_check_) {
    next_network_check_ = now + kNetworkCheckSeconds;
    network_ = eng::Application::internetReachability();
  }
  // The gate has gone (opened): the buttons come back.
  if (gate && !gate_canvas) {
    gate.reset();
    if (eng::GameObject* buttons = canvas.get()) buttons->SetActive(true);
  }
  Tesk::NoInternetPlug* p = plug.get();
  Shown now_shown{LocalizationManager::GetLanguage(), network_, next_message_position,
                  p && p->enabled(), gate_state};
  eng::Text* line = status.get();
  if (!line || now_shown == shown_) return;
  if (now_shown.language != shown_.language)
    if (eng::RectTransform* picture = plug_picture.get()) {
      bool right_to_left = now_shown.language == Languages::Language::Arabic ||
                           now_shown.language == Languages::Language::Hebrew;
      eng::Vec2 side{right_to_left ? 1.f : 0.f, 0.5f};
      picture->SetAnchors(side, side);
      picture->set_pivot(side);
      picture->set_anchoredPosition({right_to_left ? -40.f : 40.f, 0});
    }
  shown_ = now_shown;
  line->text = "Language: " + Tesk::EnumName(shown_.language) +
               "    Network: " + NetworkName(shown_.network) +
               "    Next message: " + kPositionNames[shown_.message] +
               "    Plug: " + (shown_.plug ? "on" : "off") + "    Gate: " + shown_.gate;
}

std::span<const UiKitEntry> UiKitEntries() { return kEntries; }

void BuildUiKitScene(eng::Scene&) {
  auto* camera = eng::GameObject::Create("Main Camera");
  camera->set_tag("MainCamera");
  camera->transform().SetPosition({0, 0, -10});
  camera->AddComponent<eng::Camera>()->backgroundColor = kCover;
  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();

  auto* root = eng::GameObject::Create("UiKit");
  auto* kit = root->AddComponent<UiKit>();
  kit->quit = root->AddComponent<Tesk::QuitMenu>();  // Escape opens the question too

  eng::RectTransform* canvas = ui::OverlayCanvas("Kit Canvas", &root->transform(), 10);
  // On a portrait screen the three columns keep to the width instead.
  if (eng::Screen::height() > eng::Screen::width())
    canvas->GetComponent<eng::CanvasScaler>()->matchWidthOrHeight = 0;
  kit->canvas = canvas->gameObject();
  auto* title = ui::Place("Title", &canvas->transform(), {0.5f, 1}, {0, -24}, {1200, 80});
  Caption(title, "UI kit", 56);
  auto* status = ui::Place("Status", &canvas->transform(), {0.5f, 1}, {0, -110}, {1800, 50});
  kit->status = Caption(status, "", 30);

  auto* grid = ui::Place("Buttons", &canvas->transform(), {0.5f, 1}, {0, -190}, {0, 0});
  int i = 0;
  for (const UiKitEntry& entry : kEntries) {
    int column = i % kColumns, row = i / kColumns;
    ++i;
    float x = (float(column) - float(kColumns - 1) / 2) * (kCell.x + kGap.x);
    KitButton(entry, &grid->transform(), {x, -float(row) * (kCell.y + kGap.y)}, kit);
  }
  kit->plug = Plug(&canvas->transform(), kit);
  kit->dialogue = MakeDialoguePanel(&canvas->transform());
  MakePausePanel(&canvas->transform());
}

}  // namespace app
