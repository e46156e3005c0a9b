/*
 * Builds the menu's language picker in code: a button, and a scrolling list that slides in from
 * the right. One badge sprite is made for each offered language, and the rows and the button share
 * that vector, so its order must stay that of the offered list. A row's toggle carries the
 * language choice, while its extra listener closes the list. The button and the rows call the same
 * ShowMenu, which works as a switch between open and closed.
 */
#include "menu_language.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/read_limits.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "framework/localization/lang_button.h"
#include "framework/localization/lang_toggle.h"
#include "framework/localization/languages.h"
#include "framework/localization/sliding_panel.h"
#include "ui_build.h"

namespace app {
namespace {

using Languages::Language;
using Tesk::Localization::LangButton;

constexpr const char* kBadgeArt = "art/ui/language/language_badge.svg";
// Must match the colour text in the badge art exactly, as it is searched for as a plain string;
// without a match the badges all keep the art's own colour.
constexpr const char* kBadgeFace = "#3E8ED0";
// Badge faces, taken in turn by the offered languages: neighbours in the list differ.
constexpr const char* kFaces[] = {"#3E8ED0", "#E0633A", "#3FA34D", "#8B5CF6",
                                  "#D9A21B", "#D9467A", "#2BA3A3", "#6B7A8F"};
constexpr eng::Color kPanelColour{0.1f, 0.08f, 0.15f, 0.82f};
constexpr eng::Color kRowColour{1, 1, 1, 0.1f};
constexpr eng::Color kChosenColour{1.f, 0.82f, 0.25f, 0.55f};

constexpr float kPanelWidth = 600, kRowHeight = 88;

// One badge per offered language, named like it, in the list's order.
std::vector<const eng::Sprite*> Badges() {
  std::vector<const eng::Sprite*> badges;
  std::optional<std::string> art =
      eng::Files::Read(eng::Paths::assetsPath() + "/" + kBadgeArt, eng::ReadLimits::kImage);
  const auto& offered = Languages::available_languages();
  for (size_t i = 0; i < offered.size(); ++i) {
    // Unreadable art gives empty text, yet a badge is still added for each language, because the
    // rows index this vector by language position.
    std::string svg = art.value_or("");
    // Only the first occurrence is recoloured. The eight faces repeat, so the ninth language, at
    // index 8, gets face 0 again and still differs from its neighbour with face 7.
    if (size_t at = svg.find(kBadgeFace); at != std::string::npos)
      svg.replace(at, std::string_view(kBadgeFace).size(), kFaces[i % std::size(kFaces)]);
    badges.push_back(eng::Sprites::FromMemory(Tesk::EnumName(offered[i]), svg));
  }
  return badges;
}

eng::Image* Backdrop(eng::RectTransform* rt, eng::Color colour) {
  auto* image = rt->gameObject()->AddComponent<eng::Image>();
  image->color = colour;
  return image;
}

eng::Text* Name(eng::RectTransform* rt, const std::string& text, int size) {
  eng::Text* name = ui::AddText(rt, text, size, eng::Color::White(), eng::TextAnchor::MiddleLeft);
  name->raycastTarget = false;
  // The text may shrink from the requested size down to 30, so a caller should not ask for less
  // than 30; both callers pass 44.
  name->resizeTextForBestFit = true;
  name->resizeTextMinSize = 30;
  name->resizeTextMaxSize = size;
  ui::AddOutline(name);
  return name;
}

// A row of the list: the badge and the language's own name; lit while it is current.
void Row(eng::Transform* content, Language lang, const eng::Sprite* badge,
         Tesk::Localization::SlidingPanel* panel) {
  auto* row =
      ui::Place(Tesk::EnumName(lang).c_str(), content, {0, 1}, {}, {kPanelWidth, kRowHeight});
  row->gameObject()->AddComponent<eng::LayoutElement>()->preferredHeight = kRowHeight;
  Backdrop(row, kRowColour);
  auto* lit_rt = ui::Fill("Chosen", &row->transform());
  eng::Image* lit = Backdrop(lit_rt, kChosenColour);
  lit->raycastTarget = false;
  auto* badge_rt = ui::Place("Badge", &row->transform(), {0, 0.5f}, {14, 0}, {70, 70});
  auto* badge_image = badge_rt->gameObject()->AddComponent<eng::Image>();
  badge_image->sprite = badge;
  badge_image->raycastTarget = false;
  Name(ui::Place("Name", &row->transform(), {0, 0.5f}, {100, 0}, {kPanelWidth - 130, 76}),
       LangButton::NativeName(lang), 44);
  auto* toggle = row->gameObject()->AddComponent<eng::Toggle>();
  toggle->graphic = lit;
  toggle->toggleTransition = eng::ToggleTransition::None;
  // Sets the starting state without telling listeners, so building a row does not count as a
  // choice.
  toggle->SetIsOnWithoutNotify(false);
  // A choice closes the list; the toggle's own choice changes the language.
  toggle->onValueChanged.Add([panel](bool on) {
    // ShowMenu flips the panel, so both checks are needed. Without the first, the row being
    // switched off would flip it too; without the second, a row switched on while the list is
    // hidden would open it.
    if (on && panel->sliderShown) panel->ShowMenu();
  });
  row->gameObject()->AddComponent<Tesk::Localization::LangToggle>()->lang = lang;
}

}  // namespace

eng::CanvasGroup* BuildLanguageControls(eng::Transform* canvas) {
  auto* root = ui::Fill("Language controls", canvas);
  auto* group = root->gameObject()->AddComponent<eng::CanvasGroup>();
  std::vector<const eng::Sprite*> badges = Badges();

  // The list, hidden beyond the right edge, slides in under the button. The panel's own
  // position is the slide's, so its area places it.
  auto* area = ui::Place("Language list area", &root->transform(), {1, 0}, {0, 30},
                         {kPanelWidth + 40, 1080 - 420 - 30});
  // Anchored and pivoted at the canvas's bottom right corner, the area is 640 wide and 630 high.
  // It starts 30 units up, which leaves 420 free at the top of a 1080-high canvas.
  area->set_pivot({1, 0});
  auto* panel_rt = ui::Place("Language list", &area->transform(), {1, 0}, {0, 0},
                             {kPanelWidth + 40, 1080 - 420 - 30});
  // With its left edge pivoted on the area's right edge, the panel rests just outside the screen,
  // and sliding left brings it in.
  panel_rt->set_pivot({0, 0});
  Backdrop(panel_rt, kPanelColour);
  auto* view_rt = ui::Fill("View", &panel_rt->transform());
  // The stretched view gives up 40 units each way: 640 becomes 600, exactly kPanelWidth, and 630
  // becomes 590.
  view_rt->set_sizeDelta({-40, -40});
  view_rt->gameObject()->AddComponent<eng::Image>()->color = {1, 1, 1, 0.01f};
  view_rt->gameObject()->AddComponent<eng::Mask>();
  auto* scroll = view_rt->gameObject()->AddComponent<eng::ScrollRect>();
  scroll->horizontal = false;
  auto* content = ui::Place("Content", &view_rt->transform(), {0, 1}, {}, {kPanelWidth, 0});
  // Stretches the content across the view's top edge, so a width delta of 0 means the full view
  // width. The pivot at the top makes the list grow downwards as rows are added.
  content->SetAnchors({0, 1}, {1, 1});
  content->set_pivot({0.5f, 1});
  content->set_sizeDelta({0, 0});
  auto* column = content->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
  column->spacing = 6;
  // Rows keep their preferred 88 units instead of sharing out spare height. Six rows with gaps of
  // 6 take 558 and fit the view's 590; seven take 652 and need scrolling.
  column->childForceExpandHeight = false;
  content->gameObject()->AddComponent<eng::ContentSizeFitter>()->verticalFit =
      eng::FitMode::PreferredSize;
  scroll->content = content;

  auto* panel = panel_rt->gameObject()->AddComponent<Tesk::Localization::SlidingPanel>();
  panel->slide_direction = {-1, 0};
  panel->scroller = scroll;
  panel->sliderDeuration = 0.3f;
  const auto& offered = Languages::available_languages();
  // Badges and languages are paired by index alone, which holds because Badges walks the same
  // list.
  for (size_t i = 0; i < offered.size(); ++i)
    Row(&content->transform(), offered[i], badges[i], panel);

  // The button at the top right, under the sound button: the badge and the caption.
  auto* button_rt = ui::Place("Language", &root->transform(), {1, 1}, {-40, -290}, {460, 110});
  Backdrop(button_rt, kPanelColour);
  auto* button = button_rt->gameObject()->AddComponent<eng::Button>();
  button->onClick.Add([panel] { panel->ShowMenu(); });
  auto* badge_rt = ui::Place("Badge", &button_rt->transform(), {1, 0.5f}, {-12, 0}, {90, 90});
  auto* badge = badge_rt->gameObject()->AddComponent<eng::Image>();
  badge->raycastTarget = false;
  auto* caption =
      Name(ui::Place("Caption", &button_rt->transform(), {0, 0.5f}, {20, 0}, {330, 96}), "", 44);
  // Name aligns to the left for the rows; here the text is moved to the right, to end beside the
  // badge.
  caption->alignment = eng::TextAnchor::MiddleRight;
  badge_rt->gameObject()->SetActive(false);  // the button reads its parts when enabled
  auto* choice = badge_rt->gameObject()->AddComponent<LangButton>();
  choice->lang_array = badges;
  choice->language_text = caption;
  badge_rt->gameObject()->SetActive(true);
  return group;
}

}  // namespace app
