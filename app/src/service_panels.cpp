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
#include "framework/ui/service_message.h"
#include "framework/ui/warning_panel.h"
#include "ui_build.h"

namespace app {
namespace {

// The service canvas keeps an 800 x 600 area on screen; the art is drawn for a 1080-pixel-high
// canvas, so its slices are scaled down by this much to keep the outline weight of the game.
constexpr float kArtPixelsPerUnit = 1080.f / 600.f;
constexpr eng::Color kBackdrop{ui::kInk.r, ui::kInk.g, ui::kInk.b, 0.6f};
constexpr eng::Color kCaption{1, 1, 1, 1};

constexpr float kPanelWidth = 560;
constexpr float kMessageHeight = 100;
constexpr float kImageHeight = 120;
constexpr float kTitleHeight = 48;
constexpr float kIndicatorHeight = 90;
constexpr float kToggleSize = 40;           // the box, and the row's height
constexpr float kToggleCaptionWidth = 380;  // beside the box, inside the panel's padding
constexpr eng::Vec2 kButtonSize{200, 58};
constexpr float kButtonDepth = 10 / kArtPixelsPerUnit;  // the side below the button's face

eng::Image* SlicedImage(eng::GameObject* go, const char* path, eng::SliceBorder border) {
  auto* image = go->AddComponent<eng::Image>();
  image->sprite = eng::Sprites::Load(path);
  image->type = eng::ImageType::Sliced;
  image->border = border;
  image->pixelsPerUnitMultiplier = kArtPixelsPerUnit;
  return image;
}

eng::RectTransform* Row(const char* name, eng::Transform* parent, float height) {
  auto* rt = eng::GameObject::Create(name, parent)->AddComponent<eng::RectTransform>();
  rt->gameObject()->AddComponent<eng::LayoutElement>()->preferredHeight = height;
  return rt;
}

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
  std::string art = std::string("art/ui/service/button_") + look;
  eng::Image* face = SlicedImage(rt->gameObject(), (art + "_up.svg").c_str(), {46, 0, 46, 0});
  auto* button = rt->gameObject()->AddComponent<eng::Button>();
  button->transition = eng::Transition::SpriteSwap;
  button->spriteState.pressedSprite = eng::Sprites::Load(art + "_down.svg");
  button->targetGraphic = face;

  eng::RectTransform* label = ui::Fill("Caption", &rt->transform());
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
  line->spacing = 14;
  line->childAlignment = eng::TextAnchor::MiddleCenter;
  line->childForceExpandWidth = false;
  line->childForceExpandHeight = false;

  auto* box = eng::GameObject::Create("Box", &row->transform())->AddComponent<eng::RectTransform>();
  auto* element = box->gameObject()->AddComponent<eng::LayoutElement>();
  element->preferredWidth = element->preferredHeight = kToggleSize;
  eng::Image* back = ui::AddImage(box, "art/ui/service/toggle_box.svg");
  back->raycastTarget = true;
  eng::Image* check =
      ui::AddImage(ui::Fill("Check", &box->transform()), "art/ui/service/toggle_check.svg");
  auto* toggle = box->gameObject()->AddComponent<eng::Toggle>();
  toggle->targetGraphic = back;
  toggle->graphic = check;
  warning.toggle = toggle;

  eng::RectTransform* caption = Row("Caption", &row->transform(), kToggleSize);
  caption->gameObject()->GetComponent<eng::LayoutElement>()->preferredWidth = kToggleCaptionWidth;
  eng::Text* text = ui::AddText(caption, "", 26, ui::kInk, eng::TextAnchor::MiddleLeft);
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 12;
  text->resizeTextMaxSize = 26;
  warning.toggle_text = text;
  row->gameObject()->SetActive(false);
}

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
  body->set_sizeDelta({kPanelWidth, 0});
  SlicedImage(body->gameObject(), "art/ui/service/panel_body.svg", {48, 60, 48, 60});
  auto* column = body->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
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
  image->preserveAspect = true;
  picture->gameObject()->SetActive(false);
  warning->image = image;

  // The ring turns about its middle; its square drawing sits in the middle of the row.
  eng::RectTransform* progress = Row("Indicator", &body->transform(), kIndicatorHeight);
  auto* indicator = progress->gameObject()->AddComponent<eng::Image>();
  indicator->sprite = eng::Sprites::Load("art/ui/service/indicator.svg");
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
  eng::Text* caption = nullptr;
  warning->accept_button = PanelButton("Accept", &buttons->transform(), "accept", &caption);
  warning->accept_caption = caption;
  warning->cancel_button = PanelButton("Cancel", &buttons->transform(), "cancel", &caption);
  warning->cancel_caption = caption;
  buttons->gameObject()->SetActive(false);
  return go;
}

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

}  // namespace

void RegisterServicePanels() {
  eng::Templates::Register(Tesk::WarningPanel::template_path, BuildWarningPanel);
  eng::Templates::Register(Tesk::ServiceMessage::template_path, BuildServiceMessage);
}

}  // namespace app
