/*
 * Builds a demonstration screen in code: one canvas with a panel of mixed-script texts, a panel of
 * working controls and a scrolling list. BuildUiDemo sets up the canvas, its scaling and the input
 * objects first, then hands the canvas to Scripts, Controls and List, which each fill a panel of
 * their own and share no state. After that nothing here drives the screen but the callbacks given
 * to the button and the toggle, and FillSweep's per-frame update. These reach their targets
 * through handles, which they check at each use, so a target that has been destroyed is passed
 * over.
 */
#include "app/ui_demo.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_build.h"

namespace app {
namespace {

using eng::Color;
using eng::Vec2;
using ui::Fill;
using ui::Place;

// Only Fill and Place are brought in from app::ui, so plain kInk and AddText in this file mean the
// definitions here. This AddText aligns left by default, where the one in ui centres.
constexpr Color kInk{0.17f, 0.13f, 0.21f, 1};  // the art's outline colour

// Lines shown in the list, one language each.
const char* const kGreetings[] = {
    "English: Kick the can!",   "Français : Frappe la canette !",
    "Deutsch: Triff die Dose!", "Español: ¡Patea la lata!",
    "Русский: Сбей банку!",     "Ελληνικά: Χτύπα το κουτί!",
    "العربية: اركل العلبة!",    "עברית: בעט בפחית!",
    "हिन्दी: डिब्बे को किक करो!",  "ไทย: เตะกระป๋อง!",
    "中文：踢罐子！",           "日本語：缶を蹴れ！",
    "한국어: 캔을 차라!",       "Türkçe: Kutuya vur!",
    "Polski: Kopnij puszkę!",   "Tiếng Việt: Đá cái lon!",
};

eng::Text* AddText(eng::RectTransform* rt, const std::string& text, int size, Color color,
                   eng::TextAnchor alignment = eng::TextAnchor::MiddleLeft) {
  auto* t = rt->gameObject()->AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = alignment;
  return t;
}

// Sliced drawing keeps the sprite's border from stretching with the middle, so one picture serves
// panels 420, 560 and 1000 units high. The border is measured on that sprite and has to change
// with it.
eng::Image* Panel(eng::RectTransform* rt, Color color) {
  auto* img = rt->gameObject()->AddComponent<eng::Image>();
  img->sprite = eng::Sprites::Load("art/ui/panels/panel_pause.svg");
  img->type = eng::ImageType::Sliced;
  img->border = {40, 40, 40, 120};
  img->color = color;
  return img;
}

// Sweeps a radial fill round and round, so the filled images show working.
class FillSweep final : public eng::Component {
 public:
  eng::Handle<eng::Image> image;
  eng::Handle<eng::Text> label;

 protected:
  // Runs on unscaled time, so the sweep goes on while game time is slowed or stopped. A full sweep
  // takes four seconds: at 10 s, t is 2.5, the whole part is dropped, the fill is 0.5 and the
  // label reads "50%". The fraction stays below 1, so the label goes from 99% back to 0% and never
  // shows 100%.
  void Update() override {
    eng::Image* img = image.get();
    if (!img) return;
    float t = eng::Time::unscaledTime() * 0.25f;
    img->fillAmount = t - float(int(t));
    if (eng::Text* l = label.get()) {
      int percent = int(img->fillAmount * 100);
      // The text is set only when the whole percentage changes, not every frame. Starting shown_
      // at -1, which no percentage equals, makes the first update write the label.
      if (percent != shown_) {
        shown_ = percent;
        l->text = std::to_string(percent) + "%";
      }
    }
  }

 private:
  int shown_ = -1;
};

void Scripts(eng::Transform* canvas) {
  auto* panel = Place("Scripts", canvas, {0, 1}, {40, -40}, {900, 560});
  Panel(panel, Color::White());
  auto* title = Place("Title", &panel->transform(), {0.5f, 1}, {0, -12}, {860, 80});
  auto* t = AddText(title, "Fieldshot — <b>text</b> in <i>every</i> <color=yellow>script</color>",
                    44, Color::White(), eng::TextAnchor::MiddleCenter);
  auto* outline = title->gameObject()->AddComponent<eng::Outline>();
  outline->effectColor = kInk;
  outline->effectDistance = {2, -2};
  (void)t;

  // The column has room for its six lines: 6 x 62 of preferred height and 5 gaps of 4 make 392 of
  // the 420 units. An eighth of a line more is not free, so a seventh line needs a taller
  // rectangle.
  auto* lines = Place("Lines", &panel->transform(), {0.5f, 0}, {0, 30}, {820, 420});
  auto* column = lines->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
  column->spacing = 4;
  column->childForceExpandHeight = false;
  // The two literals with colour and style tags have no comma between them and join into one line.
  // In the last string the space after \xFF matters: a hex escape runs on through every hex digit,
  // and the "e" of "end" is one.
  const char* texts[] = {
      "مرحبا! النتيجة 42 في Fieldshot",         // Arabic with digits and Latin
      "שלום! 7 כדורים ו-3 מטבעות ב-Fieldshot",  // Hebrew with digits and Latin
      "Best score: 128 — أفضل نتيجة — שיא",     // Latin, Arabic and Hebrew
      "<color=#E63B35>red</color> <color=#4CB944>green</color> <color=blue>blue</color> "
      "<b>bold</b> <i>italic</i>",
      "Привет · Γειά σου · नमस्ते · สวัสดี · 你好 · こんにちは · 안녕",
      "Broken bytes: \xC3\x28 \xFF end",  // ill-formed UTF-8 shows U+FFFD
  };
  for (const char* s : texts) {
    auto* line = Place("Line", &lines->transform(), {0, 1}, {}, {820, 60});
    AddText(line, s, 32, kInk);
    line->gameObject()->AddComponent<eng::LayoutElement>()->preferredHeight = 62;
  }
}

void Controls(eng::Transform* canvas) {
  auto* panel = Place("Controls", canvas, {0, 0}, {40, 40}, {900, 420});
  Panel(panel, Color::White());
  auto* title = Place("Title", &panel->transform(), {0.5f, 1}, {0, -12}, {860, 80});
  AddText(title, "Controls", 44, Color::White(), eng::TextAnchor::MiddleCenter);

  // A button with pressed and released looks; each click counts.
  auto* button_rt = Place("Play", &panel->transform(), {0, 0}, {40, 40}, {204, 214});
  auto* button_img = button_rt->gameObject()->AddComponent<eng::Image>();
  button_img->sprite = eng::Sprites::Load("art/ui/buttons/button_play_up.svg");
  auto* button = button_rt->gameObject()->AddComponent<eng::Button>();
  button->transition = eng::Transition::SpriteSwap;
  button->spriteState.pressedSprite = eng::Sprites::Load("art/ui/buttons/button_play_down.svg");
  auto* count_rt = Place("Clicks", &panel->transform(), {0, 0}, {260, 200}, {300, 50});
  auto* count = AddText(count_rt, "Clicks: 0", 34, kInk);
  eng::Handle<eng::Text> count_handle(count);
  // The count is held by shared pointer so that every copy of the callback raises the same number.
  // It goes up only while the caption still exists, as the increment is part of writing it.
  auto clicks = std::make_shared<int>(0);
  button->onClick.Add([count_handle, clicks] {
    if (eng::Text* t = count_handle.get()) t->text = "Clicks: " + std::to_string(++*clicks);
  });

  // A toggle: a box with a check that shows while it is on.
  auto* toggle_rt = Place("Sound", &panel->transform(), {0, 0}, {260, 120}, {60, 60});
  auto* box = toggle_rt->gameObject()->AddComponent<eng::Image>();
  box->color = kInk;
  auto* check_rt = Fill("Check", &toggle_rt->transform());
  // On a stretched rectangle the size is relative to the parent, so -16 makes the check 44 units
  // wide in the 60-unit box and leaves a rim of the dark colour.
  check_rt->set_sizeDelta({-16, -16});
  auto* check = check_rt->gameObject()->AddComponent<eng::Image>();
  check->color = {0.3f, 0.73f, 0.27f, 1};
  auto* toggle = toggle_rt->gameObject()->AddComponent<eng::Toggle>();
  toggle->graphic = check;
  auto* state_rt = Place("State", &panel->transform(), {0, 0}, {340, 125}, {260, 50});
  // The caption is changed only by onValueChanged, so this first text has to agree with the state
  // the toggle starts in.
  auto* state = AddText(state_rt, "Sound: on", 34, kInk);
  eng::Handle<eng::Text> state_handle(state);
  toggle->onValueChanged.Add([state_handle](bool on) {
    if (eng::Text* t = state_handle.get()) t->text = on ? "Sound: on" : "Sound: off";
  });

  // Input fields: free text of up to 24 characters, and a masked four-digit PIN.
  struct Field {
    const char* name;
    const char* hint;
    eng::ContentType type;
    int limit;
    float y;
  };
  const Field fields[] = {{"Name", "Your name…", eng::ContentType::Standard, 24, 230},
                          {"Pin", "PIN (4 digits)", eng::ContentType::Pin, 4, 140}};
  for (const Field& f : fields) {
    // Anchor and pivot are the panel's lower right corner, so y is the field's bottom edge. The
    // PIN field covers 140 to 210 and the name field 230 to 300, below the title, which starts at
    // 328.
    auto* rt = Place(f.name, &panel->transform(), {1, 0}, {-40, f.y}, {300, 70});
    rt->gameObject()->AddComponent<eng::Image>()->color = Color::White();
    auto* text_rt = Fill("Text", &rt->transform());
    text_rt->set_sizeDelta({-24, 0});
    auto* text = AddText(text_rt, "", 32, kInk);
    auto* hint_rt = Fill("Placeholder", &rt->transform());
    hint_rt->set_sizeDelta({-24, 0});
    auto* hint = AddText(hint_rt, f.hint, 30, {0.5f, 0.47f, 0.52f, 1});
    hint->fontStyle = eng::FontStyle::Italic;
    // The hint lies over the field, so it is kept out of hit testing and leaves presses to what is
    // beneath it.
    hint->raycastTarget = false;
    auto* field = rt->gameObject()->AddComponent<eng::InputField>();
    field->textComponent = text;
    field->placeholder = hint;
    field->contentType = f.type;
    field->characterLimit = f.limit;
  }

  // The tap-control dial: its fill sweeps a quarter turn from flat to straight up, with
  // its percentage beside it.
  auto* dial_rt = Place("Dial", &panel->transform(), {1, 0}, {-40, 36}, {100, 100});
  auto* dial = dial_rt->gameObject()->AddComponent<eng::Image>();
  dial->sprite = eng::Sprites::Load("art/ui/gauges/angle_gauge_back.svg");
  dial->raycastTarget = false;
  auto* fill_rt = Fill("Fill", &dial_rt->transform());
  auto* fill = fill_rt->gameObject()->AddComponent<eng::Image>();
  fill->sprite = eng::Sprites::Load("art/ui/gauges/angle_gauge_fill.svg");
  fill->type = eng::ImageType::Filled;
  fill->fillMethod = eng::FillMethod::Radial90;
  // fillOrigin is a plain int whose meaning depends on fillMethod; an Origin90 value belongs with
  // Radial90, and the two have to be changed together.
  fill->fillOrigin = int(eng::Origin90::BottomLeft);
  fill->fillClockwise = false;
  fill->raycastTarget = false;
  // The right edge is 150 units in from the panel's side and the dial's left edge 140, so the
  // right-aligned number keeps a gap of 10 however many digits it has.
  auto* percent_rt = Place("Percent", &panel->transform(), {1, 0}, {-150, 46}, {120, 50});
  auto* percent = AddText(percent_rt, "0%", 32, kInk, eng::TextAnchor::MiddleRight);
  auto* sweep = fill_rt->gameObject()->AddComponent<FillSweep>();
  sweep->image = fill;
  sweep->label = percent;
}

void List(eng::Transform* canvas) {
  auto* panel = Place("List", canvas, {1, 1}, {-40, -40}, {900, 1000});
  Panel(panel, Color::White());
  auto* title = Place("Title", &panel->transform(), {0.5f, 1}, {0, -12}, {860, 80});
  AddText(title, "Scroll me", 44, Color::White(), eng::TextAnchor::MiddleCenter);

  auto* view_rt = Place("View", &panel->transform(), {0.5f, 0}, {0, 40}, {820, 820});
  // The mask takes its shape from the image on the same object, so this image is needed for the
  // clipping as well as for the background.
  view_rt->gameObject()->AddComponent<eng::Image>()->color = {0.92f, 0.85f, 0.68f, 1};
  view_rt->gameObject()->AddComponent<eng::Mask>();
  auto* scroll = view_rt->gameObject()->AddComponent<eng::ScrollRect>();
  scroll->horizontal = false;

  auto* content = Place("Content", &view_rt->transform(), {0, 1}, {}, {820, 0});
  // The content is stretched across the view's top edge and hangs from it, so added height goes
  // downwards and the first row starts at the top. Once stretched, its width is an offset from the
  // view's; the 820 given to Place has to be reset to 0.
  content->SetAnchors({0, 1}, {1, 1});
  content->set_pivot({0.5f, 1});
  content->set_sizeDelta({0, 0});
  auto* column = content->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
  column->padding = {12, 12, 12, 12};
  column->spacing = 8;
  column->childForceExpandHeight = false;
  // The height comes from the rows: 16 of 80, 15 gaps of 8 and 24 of padding make 1424 units
  // against a view of 820, which leaves 604 to scroll.
  content->gameObject()->AddComponent<eng::ContentSizeFitter>()->verticalFit =
      eng::FitMode::PreferredSize;
  scroll->content = content;

  int i = 0;
  for (const char* line : kGreetings) {
    auto* row = Place("Row", &content->transform(), {0, 1}, {}, {100, 80});
    row->gameObject()->AddComponent<eng::Image>()->color =
        i++ % 2 ? Color{1, 1, 1, 0.9f} : Color{0.84f, 0.87f, 0.91f, 0.9f};
    row->gameObject()->AddComponent<eng::LayoutElement>()->preferredHeight = 80;
    auto* label = Fill("Label", &row->transform());
    label->set_sizeDelta({-32, 0});
    AddText(label, line, 34, kInk)->raycastTarget = false;
  }
}

}  // namespace

void BuildUiDemo(eng::Transform* parent) {
  auto* go = eng::GameObject::Create("UI Demo", parent);
  go->AddComponent<eng::RectTransform>();
  auto* canvas = go->AddComponent<eng::Canvas>();
  canvas->sortingOrder = 10;
  auto* scaler = go->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};  // the art's canvas
  // Halfway between following the screen's width (0) and its height (1).
  scaler->matchWidthOrHeight = 0.5f;
  go->AddComponent<eng::GraphicRaycaster>();
  // An event system that is already current is used as it is; a new one is made beside the canvas,
  // under the same parent, only when there is none.
  if (!eng::EventSystem::current())
    eng::GameObject::Create("EventSystem", parent)->AddComponent<eng::EventSystem>();

  // At the reference size the panels just fit: the left pair takes 560 + 420 of the 1080 height
  // with margins of 40 and a gap of 20, and the list's 900 width leaves 40 between the columns.
  Scripts(&go->transform());
  Controls(&go->transform());
  List(&go->transform());
}

}  // namespace app
