/*
 * Builds the panel where the player picks a graphics quality level, and applies the choice. The
 * buttons move a target level that is shown and stored at once, but the engine switches to it only
 * when the component is disabled, so costly changes run once and not on each tap. Install applies
 * the stored level without the panel. Awake brings the engine in line with the preference before
 * OnEnable reads the engine's level back as the starting target. Open builds the canvas first and
 * adds the component last, handing it the finished controls.
 */
#include "framework/diagnostics/quality_settings_menu.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/localization/localization_manager.h"
#include "framework/ui/canvas_constructor.h"
#include "hidden_window.h"

namespace Tesk {
namespace {

constexpr eng::Color kShade(0, 0, 0, 0.6f);
constexpr eng::Color kPanel(0.93f, 0.94f, 0.95f, 1);
constexpr eng::Color kTrack(0.7f, 0.72f, 0.75f, 1);
constexpr eng::Color kFill(0.25f, 0.6f, 0.3f, 1);

std::string Text(std::string_view key, std::string_view fallback) {
  return LocalizationManager::GetString(key, fallback);
}

eng::Image* AddImage(std::string_view name, eng::Transform* parent, Anchors anchors,
                     eng::Color color) {
  auto* image =
      CanvasConstructor::AddObject(name, parent, anchors, {0, 0, 0, 0})->AddComponent<eng::Image>();
  image->color = color;
  return image;
}

// Zero size delta and zero offset make the button fill its anchors exactly: {0.05, 0.45, 0.2, 0.7}
// covers 15% of the parent's width and 25% of its height. No click action is set here; callers add
// theirs to onClick.
eng::Button* AddButton(eng::Transform* parent, std::string_view label, Anchors anchors) {
  eng::Button* button = CanvasConstructor::AddButton(parent, label, nullptr);
  auto* rt = button->gameObject()->GetComponent<eng::RectTransform>();
  rt->SetAnchors({anchors.minX, anchors.minY}, {anchors.maxX, anchors.maxY});
  rt->set_sizeDelta({0, 0});
  rt->set_anchoredPosition({0, 0});
  return button;
}

}  // namespace

// levelCount is the highest index, not the number of levels: callers pass the count less one. With
// four levels it is 3, so a stored 7 becomes 3 and a stored -2 becomes 0. The inner max keeps the
// clamp's bounds in order when there are no levels and -1 comes in.
int QualitySettingsMenu::StoredLevel(int levelCount) {
  int stored = eng::Prefs::GetInt(settingLevelPref, eng::QualitySettings::current());
  return std::clamp(stored, 0, std::max(0, levelCount));
}

void QualitySettingsMenu::Install() {
  eng::QualitySettings::SetLevel(StoredLevel(eng::QualitySettings::count() - 1));
}

void QualitySettingsMenu::Awake() {
  const int count = QualityLevelCount();
  level_count_ = std::max(0, count - 1);
  int stored = StoredLevel(level_count_);
  // Switches only on a difference, and leaves the expensive changes out; OnDisable asks for them
  // when the panel goes.
  if (count > 0 && stored != CurrentLevel()) SwitchLevel(stored, false);
  // The click actions hold a handle instead of this, so a click that arrives after the component
  // is gone does nothing.
  eng::Handle<QualitySettingsMenu> self(this);
  if (eng::Button* b = controls_.increaseLevel.get())
    b->onClick.Add([self] {
      if (QualitySettingsMenu* m = self.get()) m->IncreaseLevel();
    });
  if (eng::Button* b = controls_.decreaseLevel.get())
    b->onClick.Add([self] {
      if (QualitySettingsMenu* m = self.get()) m->DecreaseLevel();
    });
}

void QualitySettingsMenu::OnEnable() { ShowLevel(std::clamp(CurrentLevel(), 0, level_count_)); }

// Applies whatever level was last shown, this time with the expensive changes, even if the player
// touched nothing. Without levels there is nothing to switch to.
void QualitySettingsMenu::OnDisable() {
  if (QualityLevelCount() > 0) SwitchLevel(target_level_, true);
}

// Changes the target, the display and the preference but not the engine. Level must already lie
// within 0 and level_count_, as it is clamped nowhere below.
void QualitySettingsMenu::ShowLevel(int level) {
  target_level_ = level;
  // With a single level (or none) the bar is full.
  float share = level_count_ > 0 ? float(level) / float(level_count_) : 1.f;
  // The right anchor is the bar's length: with four levels level_count_ is 3, so level 1 fills a
  // third and level 0 leaves the bar empty.
  if (eng::RectTransform* fill = controls_.fillProgress.get()) fill->set_anchorMax({share, 1});
  if (eng::Text* name = controls_.levelName.get()) name->text = GetLevelName(level);
  eng::Prefs::SetInt(settingLevelPref, level);
}

void QualitySettingsMenu::IncreaseLevel() {
  if (target_level_ < level_count_) ShowLevel(target_level_ + 1);
}

void QualitySettingsMenu::DecreaseLevel() {
  if (target_level_ > 0) ShowLevel(target_level_ - 1);
}

std::string QualitySettingsMenu::GetLevelName(int level) const {
  std::string name(eng::QualitySettings::name(level));
  std::string key = "quality_" + name;
  // Only the case changes, so a level named "Very High" looks up "quality_very high" and falls
  // back to "Very High". Going through unsigned char matters, as tolower is undefined for negative
  // values.
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return Text(key, name);
}

int QualitySettingsMenu::QualityLevelCount() const { return eng::QualitySettings::count(); }
int QualitySettingsMenu::CurrentLevel() const { return eng::QualitySettings::current(); }
void QualitySettingsMenu::SwitchLevel(int level, bool apply_expensive_changes) {
  eng::QualitySettings::SetLevel(level, apply_expensive_changes);
}

QualitySettingsMenu* QualitySettingsMenu::Open() {
  CanvasConstructor root("QualitySettingsMenu");
  eng::Transform* base = &root.baseTran->transform();
  // The shade takes the taps meant for what is beneath.
  AddImage("Shade", base, {0, 0, 1, 1}, kShade);
  eng::Transform* panel = &AddImage("Panel", base, {0.2f, 0.3f, 0.8f, 0.7f}, kPanel)->transform();
  CanvasConstructor::AddText(panel, {0.05f, 0.75f, 0.95f, 0.95f}, {0, 0, 0, 0})->text =
      Text("quality_title", "Graphics quality");

  Controls controls;
  controls.decreaseLevel = AddButton(panel, "-", {0.05f, 0.45f, 0.2f, 0.7f});
  controls.increaseLevel = AddButton(panel, "+", {0.8f, 0.45f, 0.95f, 0.7f});
  controls.levelName = CanvasConstructor::AddText(panel, {0.22f, 0.45f, 0.78f, 0.7f}, {0, 0, 0, 0});
  // The fill is a child of the track, so the share ShowLevel puts in its anchor is a share of the
  // track and not of the panel.
  eng::Transform* track =
      &AddImage("Track", panel, {0.05f, 0.33f, 0.95f, 0.4f}, kTrack)->transform();
  controls.fillProgress =
      AddImage("Fill", track, {0, 0, 1, 1}, kFill)->GetComponent<eng::RectTransform>();

  // Closing destroys the whole canvas object and the component with it. The handle makes a second
  // tap harmless once the object is gone.
  eng::GameObject* menu_object = root.baseObject;
  AddButton(panel, Text("button_close", "Close"), {0.3f, 0.06f, 0.7f, 0.26f})
      ->onClick.Add([menu = eng::Handle<eng::GameObject>(menu_object)] {
        if (eng::GameObject* go = menu.get()) eng::Destroy(go);
      });
  // Comes after all controls exist, because Awake attaches the button actions and OnEnable fills
  // in the name and the bar.
  return menu_object->AddComponent<QualitySettingsMenu>(controls);
}

void QualitySettingsMenuLine(eng::Transform* tool_area) {
  eng::Button* line = Tesk::CanvasConstructor::AddButton(
      tool_area, Tesk::LocalizationManager::GetString("quality_title", "Graphics quality"),
      [] { Tesk::QualitySettingsMenu::Open(); });
  // One full line of the tool area, as high as its rows.
  auto* element = line->gameObject()->AddComponent<eng::LayoutElement>();
  element->minHeight = element->preferredHeight =
      HiddenInformation::HiddenWindow::singleControllLineHeight;
}

}  // namespace Tesk
