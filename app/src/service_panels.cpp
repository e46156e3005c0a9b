/*
 * Builds the framework's service interface in code: the warning panel, the service message, the
 * dialogue and pause panels and the pause toggle. The first two are registered as templates under
 * their paths and built for whichever parent is passed in; the others are made directly by a
 * scene. Builders create the objects, lay them out and hand the pieces to the panel components,
 * which hold the behaviour. Template panels scale their art down to a 600-unit canvas, while
 * dialogues use it at full size.
 */
#include "app/service_panels.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/localization/language_text_key.h"
#include "framework/ui/dialogue_panel.h"
#include "framework/ui/pause_button.h"
#include "framework/ui/pause_panel.h"
#include "framework/ui/pause_toggle_button.h"
#include "framework/ui/service_message.h"
#include "framework/ui/warning_panel.h"
#include "ui_build.h"

namespace app {
namespace {

// The service canvas keeps an 800 x 600 area on screen; the art is drawn for a 1080-pixel-high
// canvas, so its slices are scaled down by this much to keep the outline weight of the game.
constexpr float kArtPixelsPerUnit = 1080.f / 600.f;
// The interface's ink colour at 60 percent opacity, shared by the warning panel and the dialogue
// blocker so that both darken the view alike.
constexpr eng::Color kBackdrop{ui::kInk.r, ui::kInk.g, ui::kInk.b, 0.6f};
constexpr eng::Color kCaption{1, 1, 1, 1};

// Sizes from here to the button depth are in units of the service canvas, not art pixels. The
// panel's inner width is 560 less 36 of padding on each side, 488, and whatever shares a row has
// to fit in that.
constexpr float kPanelWidth = 560;
constexpr float kMessageHeight = 100;
constexpr float kImageHeight = 120;
constexpr float kTitleHeight = 48;
constexpr float kIndicatorHeight = 90;
constexpr float kToggleSize = 40;           // the box, and the row's height
constexpr float kToggleCaptionWidth = 380;  // beside the box, inside the panel's padding
constexpr eng::Vec2 kButtonSize{200, 58};
constexpr float kButtonDepth = 10 / kArtPixelsPerUnit;  // the side below the button's face

// Adds a nine-slice image. The border is given in art pixels and divided by art_pixels_per_unit:
// at the default 1.8 an end cap of 46 takes about 25.6 canvas units, while the dialogues pass 1
// and keep all 46.
eng::Image* SlicedImage(eng::GameObject* go, const char* path, eng::SliceBorder border,
                        float art_pixels_per_unit = kArtPixelsPerUnit) {
  auto* image = go->AddComponent<eng::Image>();
  image->sprite = eng::Sprites::Load(path);
  image->type = eng::ImageType::Sliced;
  image->border = border;
  image->pixelsPerUnitMultiplier = art_pixels_per_unit;
  return image;
}

// Fixes only the height, through the layout element; the width is left to the layout group of the
// parent. A caller that needs a width of its own sets it on the same element, as the toggle's
// caption does.
eng::RectTransform* Row(const char* name, eng::Transform* parent, float height) {
  auto* rt = eng::GameObject::Create(name, parent)->AddComponent<eng::RectTransform>();
  rt->gameObject()->AddComponent<eng::LayoutElement>()->preferredHeight = height;
  return rt;
}

// The text is empty and its row inactive until the owner of the panel fills and shows it. Best fit
// picks a size between 12 and max_size, so a long message shrinks within the fixed row height
// instead of making the panel taller.
eng::Text* PanelText(const char* name, eng::Transform* parent, float height, int max_size) {
  eng::RectTransform* rt = Row(name, parent, height);
  eng::Text* text = ui::AddText(rt, "", max_size, ui::kInk);
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 12;
  text->resizeTextMaxSize = max_size;
  rt->gameObject()->SetActive(false);
  return text;
}

// A pill button with its caption on the face; starts hidden, as every optional part does.
eng::Button* PanelButton(const char* name, eng::Transform* row, const char* look,
                         eng::Text** caption) {
  auto* rt = eng::GameObject::Create(name, row)->AddComponent<eng::RectTransform>();
  auto* element = rt->gameObject()->AddComponent<eng::LayoutElement>();
  element->preferredWidth = kButtonSize.x;
  element->preferredHeight = kButtonSize.y;
  // A common prefix for the button's art: the look "accept" gives "art/ui/service/button_accept".
  // The face adds "_up.svg" to it, and AddPressedLook takes the bare prefix, so a new look needs
  // files named to the same pattern.
  std::string art = std::string("art/ui/service/button_") + look;
  eng::Image* face = SlicedImage(rt->gameObject(), (art + "_up.svg").c_str(), {46, 0, 46, 0});
  eng::Button* button = ui::AddPressedLook(face, art);

  eng::RectTransform* label = ui::Fill("Caption", &rt->transform());
  // The bottom inset is larger by the drawn side, 10 / 1.8 or about 5.6 units, so that the caption
  // is centred on the face and not on the whole image. That leaves about 172 by 44 units for the
  // text.
  label->set_offsetMin({14, kButtonDepth + 4});
  label->set_offsetMax({-14, -4});
  *caption = ui::AddText(label, "", 28, kCaption);
  (*caption)->resizeTextForBestFit = true;
  (*caption)->resizeTextMinSize = 12;
  (*caption)->resizeTextMaxSize = 28;
  ui::AddOutline(*caption, 2);
  rt->gameObject()->SetActive(false);
  return button;
}

// The check box with its caption beside it, in a row of its own under the message.
void BuildToggle(eng::Transform* body, Tesk::WarningPanel& warning) {
  eng::RectTransform* row = Row("Toggle", body, kToggleSize);
  auto* line = row->gameObject()->AddComponent<eng::HorizontalLayoutGroup>();
  // Box, gap and caption take 40 + 14 + 380 = 434 of the 488 units inside the panel. Without
  // forced expansion they stay together as one centred group instead of being spread over the row.
  line->spacing = 14;
  line->childAlignment = eng::TextAnchor::MiddleCenter;
  line->childForceExpandWidth = false;
  line->childForceExpandHeight = false;

  auto* box = eng::GameObject::Create("Box", &row->transform())->AddComponent<eng::RectTransform>();
  auto* element = box->gameObject()->AddComponent<eng::LayoutElement>();
  element->preferredWidth = element->preferredHeight = kToggleSize;
  eng::Image* back = ui::AddImage(box, "art/ui/service/toggle_box.svg");
  // The box is the toggle's target for presses, so its image has to take raycasts.
  back->raycastTarget = true;
  eng::Image* check =
      ui::AddImage(ui::Fill("Check", &box->transform()), "art/ui/service/toggle_check.svg");
  auto* toggle = box->gameObject()->AddComponent<eng::Toggle>();
  toggle->targetGraphic = back;
  toggle->graphic = check;
  warning.toggle = toggle;

  eng::RectTransform* caption = Row("Caption", &row->transform(), kToggleSize);
  // Row has set only the height, and with forced expansion off the caption needs a preferred
  // width. It is empty at this point, so its own content would give it none.
  caption->gameObject()->GetComponent<eng::LayoutElement>()->preferredWidth = kToggleCaptionWidth;
  eng::Text* text = ui::AddText(caption, "", 26, ui::kInk, eng::TextAnchor::MiddleLeft);
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 12;
  text->resizeTextMaxSize = 26;
  warning.toggle_text = text;
  // The whole row is switched off, box and caption together, so a warning without a toggle shows
  // neither.
  row->gameObject()->SetActive(false);
}

// Builds the warning panel under the given parent and fills in the component's fields. The rows
// are created in the order in which the column shows them from top to bottom: title, image,
// indicator, message, toggle, buttons. Moving a creation call therefore moves the row on screen.
// Optional rows are left inactive, for the component to show as needed.
eng::GameObject* BuildWarningPanel(eng::Transform* parent) {
  auto* go = eng::GameObject::Create(Tesk::WarningPanel::template_path, parent);
  auto* root = go->AddComponent<eng::RectTransform>();
  root->Stretch();
  // The dark backdrop over the whole screen takes the clicks around the panel.
  auto* backdrop = go->AddComponent<eng::Image>();
  backdrop->color = kBackdrop;
  go->AddComponent<eng::CanvasGroup>();
  auto* warning = go->AddComponent<Tesk::WarningPanel>();

  auto* body =
      eng::GameObject::Create("Panel", &go->transform())->AddComponent<eng::RectTransform>();
  body->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  body->set_pivot({0.5f, 0.5f});
  // The height of 0 is only a starting value: the size fitter below replaces it with the preferred
  // height of the column. With title, message and buttons showing, that is 48 + 100 + 58, two gaps
  // of 14 and about 69 of padding, some 303 units.
  body->set_sizeDelta({kPanelWidth, 0});
  SlicedImage(body->gameObject(), "art/ui/service/panel_body.svg", {48, 60, 48, 60});
  auto* column = body->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
  // The order is left, right, top, bottom. The bottom gets 16 art pixels more, about 8.9 units at
  // this scale, or 38.9 in all.
  column->padding = {36, 36, 30, 30 + 16 / kArtPixelsPerUnit};
  column->spacing = 14;
  column->childAlignment = eng::TextAnchor::UpperCenter;
  column->childForceExpandHeight = false;
  body->gameObject()->AddComponent<eng::ContentSizeFitter>()->verticalFit =
      eng::FitMode::PreferredSize;
  warning->panel = body;

  warning->title_text = PanelText("Title", &body->transform(), kTitleHeight, 34);
  warning->title_text->fontStyle = eng::FontStyle::Bold;

  eng::RectTransform* picture = Row("Image", &body->transform(), kImageHeight);
  auto* image = picture->gameObject()->AddComponent<eng::Image>();
  // The row is as wide as the column allows but only 120 high, so a picture of another shape is
  // fitted into it rather than stretched.
  image->preserveAspect = true;
  picture->gameObject()->SetActive(false);
  warning->image = image;

  // The ring turns about its middle; its square drawing sits in the middle of the row.
  eng::RectTransform* progress = Row("Indicator", &body->transform(), kIndicatorHeight);
  auto* indicator = progress->gameObject()->AddComponent<eng::Image>();
  indicator->sprite = eng::Sprites::Load("art/ui/service/indicator.svg");
  // Radial fill lets the ring be drawn as a partial arc, governed by the image's fill amount.
  indicator->type = eng::ImageType::Filled;
  indicator->fillMethod = eng::FillMethod::Radial360;
  indicator->preserveAspect = true;
  indicator->raycastTarget = false;
  progress->gameObject()->SetActive(false);
  warning->process_indicator = indicator;

  warning->warning_text = PanelText("Message", &body->transform(), kMessageHeight, 32);
  BuildToggle(&body->transform(), *warning);

  eng::RectTransform* buttons = Row("Buttons", &body->transform(), kButtonSize.y);
  auto* line = buttons->gameObject()->AddComponent<eng::HorizontalLayoutGroup>();
  line->spacing = 28;
  line->childAlignment = eng::TextAnchor::MiddleCenter;
  line->childForceExpandWidth = false;
  line->childForceExpandHeight = false;
  // One variable serves both buttons: each PanelButton call overwrites it, so the accept caption
  // has to be stored before the cancel button is built.
  eng::Text* caption = nullptr;
  warning->accept_button = PanelButton("Accept", &buttons->transform(), "accept", &caption);
  warning->accept_caption = caption;
  warning->cancel_button = PanelButton("Cancel", &buttons->transform(), "cancel", &caption);
  warning->cancel_caption = caption;
  // The row is hidden in addition to the two buttons in it. To show a button, both the row and
  // that button have to be made active.
  buttons->gameObject()->SetActive(false);
  return go;
}

// Builds the one-line message, a strip 760 by 56 units anchored by its bottom middle to the bottom
// middle of the parent. The insets nest: the backing is 744 by 40, and the text inside it 700 by
// 30. The text starts empty and shrinks from 24 down to 10 to stay on the strip.
eng::GameObject* BuildServiceMessage(eng::Transform* parent) {
  auto* go = eng::GameObject::Create(Tesk::ServiceMessage::template_path, parent);
  auto* root = go->AddComponent<eng::RectTransform>();
  root->SetAnchors({0.5f, 0}, {0.5f, 0});
  root->set_pivot({0.5f, 0});
  root->set_sizeDelta({760, 56});
  // Inset, so that the message keeps off the screen's edge wherever it is placed.
  eng::RectTransform* back = ui::Fill("Back", &go->transform());
  back->set_offsetMin({8, 8});
  back->set_offsetMax({-8, -8});
  // Sliced across only, as the buttons are: the backing is drawn about as high as its art, and
  // a middle row of its own, a few art pixels high, left a seam through both round ends.
  SlicedImage(back->gameObject(), "art/ui/service/message_back.svg", {32, 0, 32, 0})
      ->raycastTarget = false;
  eng::RectTransform* line = ui::Fill("Text", &back->transform());
  line->set_offsetMin({22, 5});
  line->set_offsetMax({-22, -5});
  eng::Text* text = ui::AddText(line, "", 24, kCaption);
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 10;
  text->resizeTextMaxSize = 24;
  go->AddComponent<Tesk::ServiceMessage>()->message = text;
  return go;
}

// The dialogue panels live on a scene's canvas, 1080 units high like the art: no scaling.
constexpr float kDialogueWidth = 820;
// The dialogue sizes are in art pixels and canvas units at once, since the two match here. The
// column's inner width is 820 - 2 * 64 = 692.
constexpr eng::Vec2 kDialogueButtonSize{360, 104};
constexpr float kDialogueButtonDepth = 10;

// A text of the framework's table, following the language; the key shows when it has no row.
eng::Text* KeyText(const char* name, eng::Transform* parent, float height, int max_size,
                   std::string_view key) {
  eng::RectTransform* rt = Row(name, parent, height);
  eng::Text* text = ui::AddText(rt, std::string(key), max_size, ui::kInk);
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 20;
  text->resizeTextMaxSize = max_size;
  text->raycastTarget = false;
  rt->gameObject()->AddComponent<Tesk::Localization::LanguageTextKey>()->text_key = key;
  return text;
}

// Every dialogue button wears the accept look and differs only in its caption key. The slices are
// used at scale 1, unlike those of PanelButton. The caption gets the area above the drawn side:
// 312 by 82 of the button's 360 by 104.
eng::Button* DialogueButton(const char* name, eng::Transform* row, std::string_view caption_key) {
  auto* rt = eng::GameObject::Create(name, row)->AddComponent<eng::RectTransform>();
  auto* element = rt->gameObject()->AddComponent<eng::LayoutElement>();
  element->preferredWidth = kDialogueButtonSize.x;
  element->preferredHeight = kDialogueButtonSize.y;
  eng::Image* face =
      SlicedImage(rt->gameObject(), "art/ui/service/button_accept_up.svg", {46, 0, 46, 0}, 1);
  eng::Button* button = ui::AddPressedLook(face, "art/ui/service/button_accept");

  eng::RectTransform* label = ui::Fill("Caption", &rt->transform());
  label->set_offsetMin({24, kDialogueButtonDepth + 6});
  label->set_offsetMax({-24, -6});
  eng::Text* caption = ui::AddText(label, std::string(caption_key), 48, kCaption);
  caption->resizeTextForBestFit = true;
  caption->resizeTextMinSize = 20;
  caption->resizeTextMaxSize = 48;
  caption->raycastTarget = false;
  ui::AddOutline(caption, 3);
  label->gameObject()->AddComponent<Tesk::Localization::LanguageTextKey>()->text_key = caption_key;
  return button;
}

// The blocker over the whole canvas and the body in its middle, a column of the title, the
// message when there is one, and a row for the buttons. The root stays inactive until the
// caller has put the panel's component on it.
struct DialogueParts {
  eng::GameObject* root = nullptr;
  eng::GameObject* blocker = nullptr;
  eng::RectTransform* body = nullptr;
  // The row's transform, where the caller adds its buttons before calling FinishDialogue.
  eng::Transform* buttons = nullptr;
};

// Builds everything the dialogues have in common and returns the pieces without a panel component.
// The caller adds its buttons, then calls FinishDialogue to attach the component and activate the
// root; without that call the dialogue stays invisible.
DialogueParts BuildDialogue(const char* name, eng::Transform* canvas, std::string_view title_key,
                            std::string_view message_key) {
  DialogueParts parts;
  parts.root = eng::GameObject::Create(name, canvas);
  parts.root->SetActive(false);
  parts.root->AddComponent<eng::RectTransform>()->Stretch();

  // Created before the body so that it is drawn behind it, since later siblings are drawn on top.
  // Its image covers the canvas and takes the touches meant for what lies beneath.
  eng::RectTransform* blocker = ui::Fill("Blocker", &parts.root->transform());
  blocker->gameObject()->AddComponent<eng::Image>()->color = kBackdrop;
  parts.blocker = blocker->gameObject();

  auto* body =
      eng::GameObject::Create("Body", &parts.root->transform())->AddComponent<eng::RectTransform>();
  body->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  body->set_pivot({0.5f, 0.5f});
  // As in the warning panel, the fitter sets the height. Title, message and buttons give 84 + 190
  // + 104, two gaps of 24 and 120 of padding, 546 units; without a message it is 332.
  body->set_sizeDelta({kDialogueWidth, 0});
  SlicedImage(body->gameObject(), "art/ui/service/panel_body.svg", {48, 60, 48, 60}, 1);
  auto* column = body->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
  column->padding = {64, 64, 52, 52 + 16};
  column->spacing = 24;
  column->childAlignment = eng::TextAnchor::UpperCenter;
  column->childForceExpandHeight = false;
  body->gameObject()->AddComponent<eng::ContentSizeFitter>()->verticalFit =
      eng::FitMode::PreferredSize;
  parts.body = body;

  KeyText("Title", &body->transform(), 84, 60, title_key)->fontStyle = eng::FontStyle::Bold;
  // The message row is left out altogether rather than hidden, so there is no object named
  // "Message" to find in a dialogue built without one.
  if (!message_key.empty()) KeyText("Message", &body->transform(), 190, 44, message_key);

  eng::RectTransform* buttons = Row("Buttons", &body->transform(), kDialogueButtonSize.y);
  auto* line = buttons->gameObject()->AddComponent<eng::HorizontalLayoutGroup>();
  line->spacing = 40;
  line->childAlignment = eng::TextAnchor::MiddleCenter;
  line->childForceExpandWidth = false;
  line->childForceExpandHeight = false;
  parts.buttons = &buttons->transform();
  return parts;
}

// Works for any component type that has panel and blocker fields. Both are set while the root is
// still inactive, so the component already has its parts when activation brings it to life;
// activating the root earlier would break that.
template <class Panel>
Panel* FinishDialogue(const DialogueParts& parts) {
  auto* panel = parts.root->AddComponent<Panel>();
  panel->panel = parts.body;
  panel->blocker = parts.blocker;
  parts.root->SetActive(true);
  return panel;
}

}  // namespace

// Makes a dialogue with a single close button that hides it again. The returned panel is owned by
// its game object under the canvas, and the caller only gets a pointer to it.
Tesk::DialoguePanel* MakeDialoguePanel(eng::Transform* canvas, std::string_view title_key,
                                       std::string_view message_key) {
  DialogueParts parts = BuildDialogue("DialoguePanel", canvas, title_key, message_key);
  eng::Button* close = DialogueButton("Close", parts.buttons, "button_close");
  auto* panel = FinishDialogue<Tesk::DialoguePanel>(parts);
  // The click callback keeps a handle instead of the raw pointer and tests it at each press, so a
  // press after the panel has gone does nothing.
  eng::Handle<Tesk::DialoguePanel> owner = panel;
  close->onClick.Add([owner] {
    if (Tesk::DialoguePanel* p = owner.get()) p->ShowPanel(false);
  });
  return panel;
}

// Unlike the close button above, the resume button gets no click callback here: its PauseButton
// component, with pause set to false, does the work, and the panel follows the pause state.
Tesk::PausePanel* MakePausePanel(eng::Transform* canvas) {
  DialogueParts parts = BuildDialogue("PausePanel", canvas, "pause_title", "");
  // Resumes the game, which hides the panel with the pause.
  DialogueButton("Resume", parts.buttons, "button_resume")
      ->gameObject()
      ->AddComponent<Tesk::PauseButton>()
      ->pause = false;
  return FinishDialogue<Tesk::PausePanel>(parts);
}

// The anchor is a point of the parent and the position an offset from it, so the caller chooses
// the corner. The face has to take raycasts for the button to be pressed.
Tesk::PauseToggleButton* MakePauseToggleButton(eng::Transform* parent, eng::Vec2 anchor,
                                               eng::Vec2 position) {
  eng::RectTransform* rt = ui::Place("PauseToggle", parent, anchor, position, {148, 158});
  eng::Image* face = ui::AddImage(rt, "art/ui/buttons/button_pause_up.svg");
  face->raycastTarget = true;
  ui::AddPressedLook(face, "art/ui/buttons/button_pause");
  return rt->gameObject()->AddComponent<Tesk::PauseToggleButton>();
}

// The paths used as keys are also the names the builders give to their root objects. StartProgram
// reaches this through RegisterScenes, before any scene is started, so the templates are in place
// by the time a panel is asked for.
void RegisterServicePanels() {
  eng::Templates::Register(Tesk::WarningPanel::template_path, BuildWarningPanel);
  eng::Templates::Register(Tesk::ServiceMessage::template_path, BuildServiceMessage);
}

}  // namespace app
