// The quality settings menu: the stored level, stepping within the range, and what leaving
// the menu applies.
#include "framework/diagnostics/quality_settings_menu.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/prefs.h"
#include "engine/render/quality_settings.h"
#include "framework/diagnostics/diagnostics_dump.h"
#include "framework/services/framework_dump.h"
#include "framework/ui/canvas_constructor.h"
#include "framework/ui/service_panels_fixture.h"

namespace {

using Tesk::QualitySettingsMenu;
namespace Quality = eng::QualitySettings;
// The cases write and delete the menu's own pref, so they see exactly what the menu stores.
constexpr std::string_view kKey = QualitySettingsMenu::settingLevelPref;

struct QualityMenuTest : test::ServicePanelsTest {
  // Null both when there is no service canvas and when no menu is under it; the stepping test
  // relies on the second to see that closing took the menu away.
  QualitySettingsMenu* Menu() const {
    eng::Transform* canvas = serviceCanvas();
    return canvas ? canvas->gameObject()->GetComponentInChildren<QualitySettingsMenu>() : nullptr;
  }
  // The menu's buttons in the order built: decrease, increase, close.
  std::vector<eng::Button*> Buttons(QualitySettingsMenu* menu) {
    std::vector<eng::Button*> buttons;
    menu->gameObject()->GetComponentsInChildren(buttons);
    return buttons;
  }
  // Finds the label by what it shows, since the menu holds other texts too. Null when none of the
  // three names is on display, so the test asserts it once before reading through it.
  eng::Text* LevelName(QualitySettingsMenu* menu) {
    std::vector<eng::Text*> texts;
    menu->gameObject()->GetComponentsInChildren(texts);
    for (eng::Text* t : texts)
      if (t->text == "Low" || t->text == "Medium" || t->text == "High") return t;
    return nullptr;
  }
  // The bar's progress is the right anchor of the rect named "Fill": 0 is empty, 1 is full.
  // Without such a rect the answer is -1, which no expectation equals.
  float Fill(QualitySettingsMenu* menu) {
    std::vector<eng::RectTransform*> rects;
    menu->gameObject()->GetComponentsInChildren(rects);
    for (eng::RectTransform* r : rects)
      if (r->gameObject()->name() == "Fill") return r->anchorMax().x;
    return -1;
  }
};

TEST_F(QualityMenuTest, AStoredLevelIsClampedIntoTheEnginesLevels) {
  struct Case {
    int stored;
    bool has_key;
    int applied;
  };
  // The first case has no key, so its stored 0 is never written and the level stays at 2; that
  // tells a missing pref from a stored 0. -7 rises to 0, 1 is kept and 42 drops to 2.
  for (Case c : {Case{0, false, 2}, Case{-7, true, 0}, Case{1, true, 1}, Case{42, true, 2}}) {
    // Level and key are both reset for each case, so a result cannot be left over from the case
    // before.
    Quality::SetLevel(2);
    eng::Prefs::DeleteKey(kKey);
    if (c.has_key) eng::Prefs::SetInt(kKey, c.stored);
    QualitySettingsMenu::Install();
    EXPECT_EQ(Quality::current(), c.applied) << c.stored;
    // The raster scale follows the applied level: 1 at level 2, 0.75 at level 1, 0.5 at level 0.
    EXPECT_FLOAT_EQ(Quality::rasterScale(), c.applied == 2 ? 1.f : c.applied == 1 ? 0.75f : 0.5f);
  }
  Tesk::Diagnostics::AddDiagnosticsDumpPart();
  // The last case, 42 clamped to 2, is the level still in force here.
  EXPECT_EQ(Tesk::FrameworkState()["diagnostics"]["quality_level"], 2);
}

TEST_F(QualityMenuTest, TheHiddenMenuLineOpensAMenuThatStepsWithinTheLevels) {
  eng::RectTransform* area = nullptr;
  Tesk::CanvasConstructor::AddObject("Tools", serviceCanvas(), &area, {0, 0, 1, 1}, {0, 0, 0, 0});
  Tesk::QualitySettingsMenuLine(&area->transform());
  std::vector<eng::Button*> line;
  area->gameObject()->GetComponentsInChildren(line);
  ASSERT_EQ(line.size(), 1u);
  TapOn(line[0]);
  QualitySettingsMenu* menu = Menu();
  ASSERT_TRUE(menu);
  std::vector<eng::Button*> buttons = Buttons(menu);
  ASSERT_EQ(buttons.size(), 3u);
  eng::Button *decrease = buttons[0], *increase = buttons[1], *close = buttons[2];
  // This is the highest level's index, not how many there are: Low, Medium and High give 2. The
  // fill is the target over this number, so level 1 shows 1/2 = 0.5.
  EXPECT_EQ(menu->levelCount(), 2);
  ASSERT_TRUE(LevelName(menu));
  EXPECT_EQ(LevelName(menu)->text, "High");
  EXPECT_FLOAT_EQ(Fill(menu), 1);

  TapOn(increase);  // at the highest already
  EXPECT_EQ(menu->targetLevel(), 2);
  // From 2 the taps go to 1, then 0, and the last one must not reach -1.
  for (int i = 0; i < 3; ++i) TapOn(decrease);  // the third does nothing
  EXPECT_EQ(menu->targetLevel(), 0);
  EXPECT_EQ(LevelName(menu)->text, "Low");
  EXPECT_FLOAT_EQ(Fill(menu), 0);
  TapOn(increase);
  EXPECT_EQ(LevelName(menu)->text, "Medium");
  EXPECT_FLOAT_EQ(Fill(menu), 0.5f);
  // A step is stored at once, while the engine still runs at the old level.
  EXPECT_EQ(eng::Prefs::GetInt(kKey), 1);
  EXPECT_EQ(Quality::current(), 2);  // the engine switches when the menu closes

  TapOn(close);
  // A frame runs before the menu is looked for, so that a removal finished within the frame
  // counts.
  Frames(1);
  EXPECT_FALSE(Menu());
  EXPECT_EQ(Quality::current(), 1);
  EXPECT_FLOAT_EQ(Quality::rasterScale(), 0.75f);

  // The next start begins at the stored level.
  NextRun();
  QualitySettingsMenu::Install();
  EXPECT_EQ(Quality::current(), 1);
}

// A menu over a source with no levels, or one: nothing to step, and no division by zero.
struct FixedLevels : QualitySettingsMenu {
  FixedLevels(Controls c, int count) : QualitySettingsMenu(c), count(count) {}
  int count;
  // Counts the switches instead of touching the engine's level, so the test can tell whether
  // leaving the menu asked for one.
  int switches = 0;

 protected:
  int QualityLevelCount() const override { return count; }
  int CurrentLevel() const override { return 0; }
  void SwitchLevel(int, bool) override { ++switches; }
  std::string GetLevelName(int) const override { return "Only"; }
};

TEST_F(QualityMenuTest, NoLevelsOrASingleOneLeaveNothingToStep) {
  for (int count : {0, 1}) {
    // Out of range for both counts, so the menu has to bring the pref down to 0 itself.
    eng::Prefs::SetInt(kKey, 3);
    auto* go = eng::GameObject::Create("Menu");
    auto* fill = go->AddComponent<eng::RectTransform>();
    QualitySettingsMenu::Controls controls;
    // Only the fill bar is handed over; the other controls keep their defaults.
    controls.fillProgress = fill;
    auto* menu = go->AddComponent<FixedLevels>(controls, count);
    // The highest index would be -1 for no levels and is 0 for one; both must read 0. Since that
    // is also the divisor of the fill, the bar is expected full rather than computed.
    EXPECT_EQ(menu->levelCount(), 0) << count;
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1) << count;
    menu->IncreaseLevel();
    menu->DecreaseLevel();
    EXPECT_EQ(menu->targetLevel(), 0) << count;
    EXPECT_EQ(eng::Prefs::GetInt(kKey), 0) << count;  // the stored 3 was clamped
    menu->set_enabled(false);  // leaving switches only a source that has levels
    // The expected number happens to equal the count: no switch for 0 levels, exactly one for 1.
    // The steps before add none, because they change nothing.
    EXPECT_EQ(menu->switches, count) << count;
    // Comes after the last read of the menu, which goes with its object.
    eng::DestroyImmediate(go);
  }
}

}  // namespace
