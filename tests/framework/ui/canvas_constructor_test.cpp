/*
 * Pins down the objects that the UI building helpers create: their names, parents, anchors,
 * colours and the links between their components. Each test starts with a canvas and a full-size
 * root under it, hangs new elements on that root and reads the results back from the scene.
 * Buttons and toggles are also tapped, so their callbacks are checked through real touch handling.
 * The layout numbers are exact expectations, so a changed default in the helpers shows up here.
 */
#include "framework/ui/canvas_constructor.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_framework_fixture.h"

namespace {

using Tesk::CanvasConstructor;
using Tesk::ChangeToggle;

// The flag colours of a toggle that is on, and below it one that is off. They are compared
// exactly, so they keep the same division by 255.
constexpr eng::Color kGreen(150 / 255.f, 220 / 255.f, 160 / 255.f, 1);
constexpr eng::Color kRed(215 / 255.f, 160 / 255.f, 160 / 255.f, 1);

struct CanvasConstructorTest : test::FrameworkUiTest {
  eng::RectTransform* canvas = nullptr;
  eng::Transform* root = nullptr;
  void SetUp() override {
    FrameworkUiTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be looked
    // for before anything is built on it.
    if (HasFatalFailure()) return;
    canvas = CanvasConstructor::CreateCanvas("Canvas", eng::RenderMode::ScreenSpaceOverlay, 0);
    // The constructor object is a temporary that is gone after this statement; the transform it
    // points to belongs to a scene object and stays.
    root = &CanvasConstructor("Root", canvas).baseTran->transform();
  }
};

// Counts root objects of the active scene only; an event system on a child would not be seen.
int EventSystems() {
  int n = 0;
  for (eng::GameObject* go : eng::SceneManager::GetActiveScene()->GetRootGameObjects())
    if (go->GetComponent<eng::EventSystem>()) ++n;
  return n;
}

TEST_F(CanvasConstructorTest, CanvasesShareOneEventSystemAndOneScalingPolicy) {
  eng::RectTransform* second = nullptr;
  // The third argument picks the overload: with an address the canvas is returned and its
  // rectangle comes back through the pointer, while the 0 in SetUp picks the one that returns the
  // rectangle.
  eng::Canvas* c = CanvasConstructor::CreateCanvas("World", eng::RenderMode::WorldSpace, &second);
  ASSERT_TRUE(c && second);
  EXPECT_EQ(c->renderMode, eng::RenderMode::WorldSpace);
  // Two canvases exist by now, the one from SetUp and this one, and the second reused the event
  // system of the first.
  EXPECT_EQ(EventSystems(), 1);
  EXPECT_EQ(eng::EventSystem::current()->gameObject()->name(), "EventSystem");

  eng::RectTransform* simple = CanvasConstructor::CreateSimpleCanvas();
  EXPECT_EQ(simple->gameObject()->name(), "SimpleCanvas");
  auto* sc = simple->gameObject()->GetComponent<eng::Canvas>();
  EXPECT_EQ(sc->renderMode, eng::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(sc->sortingOrder, -500);
  EXPECT_TRUE(simple->gameObject()->GetComponent<eng::GraphicRaycaster>());
  auto* scaler = simple->gameObject()->GetComponent<eng::CanvasScaler>();
  ASSERT_TRUE(scaler);
  EXPECT_EQ(scaler->uiScaleMode, eng::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->screenMatchMode, eng::ScreenMatchMode::Expand);
  // The simple canvas scales from a square reference, unlike the 800 x 600 of the canvas made by
  // CreateCanvas.
  EXPECT_EQ(scaler->referenceResolution, eng::Vec2(700, 700));
  EXPECT_EQ(second->gameObject()->GetComponent<eng::CanvasScaler>()->referenceResolution,
            eng::Vec2(800, 600));
  EXPECT_EQ(EventSystems(), 1);

  // The root fills its canvas.
  auto* base = root->gameObject()->GetComponent<eng::RectTransform>();
  EXPECT_EQ(root->parent(), &canvas->transform());
  // With the anchors on opposite corners of the parent, a size delta of zero means exactly the
  // parent's size.
  EXPECT_EQ(base->anchorMin(), eng::Vec2(0, 0));
  EXPECT_EQ(base->anchorMax(), eng::Vec2(1, 1));
  EXPECT_EQ(base->sizeDelta(), eng::Vec2(0, 0));
}

TEST_F(CanvasConstructorTest, TextsAndRowsTakeTheirFixedPlacement) {
  // The numbers are the height and the distance from the top of the parent. The y axis points up,
  // so 40 down becomes an anchored y of -40, and the zero width delta between stretched anchors
  // gives the full width.
  eng::Text* line = CanvasConstructor::AddText("Score", root, 30, 40);
  auto* rt = line->rectTransform();
  EXPECT_EQ(line->gameObject()->name(), "Text");
  EXPECT_EQ(line->text, "Score");
  EXPECT_EQ(line->font, CanvasConstructor::defaultFont());
  EXPECT_NE(line->font, nullptr);
  EXPECT_TRUE(line->resizeTextForBestFit);
  EXPECT_EQ(line->color, eng::Color(0, 0, 0, 1));
  EXPECT_EQ(line->alignment, eng::TextAnchor::MiddleCenter);
  EXPECT_EQ(rt->anchorMin(), eng::Vec2(0, 1));
  EXPECT_EQ(rt->anchorMax(), eng::Vec2(1, 1));
  EXPECT_EQ(rt->pivot(), eng::Vec2(0.5f, 1));
  EXPECT_EQ(rt->anchoredPosition(), eng::Vec2(0, -40));
  EXPECT_EQ(rt->sizeDelta(), eng::Vec2(0, 30));

  // The first four numbers are the anchors as min x, min y, max x, max y; the next four are
  // position and size, and the last two the pivot.
  auto* placed = CanvasConstructor::AddText(root, {0.1f, 0.2f, 0.3f, 0.4f}, {5, 6, 70, 80}, 0, 1)
                     ->rectTransform();
  EXPECT_EQ(placed->anchorMin(), eng::Vec2(0.1f, 0.2f));
  EXPECT_EQ(placed->anchorMax(), eng::Vec2(0.3f, 0.4f));
  EXPECT_EQ(placed->anchoredPosition(), eng::Vec2(5, 6));
  EXPECT_EQ(placed->sizeDelta(), eng::Vec2(70, 80));
  EXPECT_EQ(placed->pivot(), eng::Vec2(0, 1));

  // Takes height and top distance in the same order as the text line above: 50 high, 20 down.
  eng::RectTransform* row = CanvasConstructor::AddHorizontal(root, 50, 20);
  EXPECT_EQ(row->gameObject()->name(), "Horizontal");
  EXPECT_EQ(row->pivot(), eng::Vec2(0.5f, 1));
  EXPECT_EQ(row->anchorMin(), eng::Vec2(0, 1));
  EXPECT_EQ(row->anchorMax(), eng::Vec2(1, 1));
  EXPECT_EQ(row->anchoredPosition(), eng::Vec2(0, -20));
  EXPECT_EQ(row->sizeDelta(), eng::Vec2(0, 50));
  auto* group = row->gameObject()->GetComponent<eng::HorizontalLayoutGroup>();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->spacing, 10);
  // The four sides add up to 20, which with 5 at the top fits an even border of 5.
  EXPECT_EQ(group->padding.left + group->padding.right + group->padding.top + group->padding.bottom,
            20);
  EXPECT_EQ(group->padding.top, 5);

  eng::RectTransform* column = CanvasConstructor::AddVertical(root);
  EXPECT_EQ(column->gameObject()->name(), "Vertical");
  auto* vgroup = column->gameObject()->GetComponent<eng::VerticalLayoutGroup>();
  ASSERT_TRUE(vgroup);
  EXPECT_EQ(vgroup->spacing, 0);
}

TEST_F(CanvasConstructorTest, ScrollViewsAndInputFieldsAreWiredUp) {
  eng::RectTransform* view = nullptr;
  // The content is what is returned, since callers add their rows to it; the surrounding view
  // comes back through the pointer. 900 is the height of the content, not of the view.
  eng::RectTransform* content = CanvasConstructor::AddRectView(root, 900, &view);
  ASSERT_TRUE(view && content);
  EXPECT_EQ(view->gameObject()->name(), "RectView");
  EXPECT_EQ(view->pivot(), eng::Vec2(0.5f, 1));
  auto* scroll = view->gameObject()->GetComponent<eng::ScrollRect>();
  ASSERT_TRUE(scroll);
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_TRUE(scroll->vertical);
  // Without these two links the scroll component would not know what to move or within which
  // bounds.
  EXPECT_EQ(scroll->viewport.get(), view);
  EXPECT_EQ(scroll->content.get(), content);
  EXPECT_EQ(view->gameObject()->GetComponent<eng::Image>()->color,
            eng::Color(0.8f, 0.8f, 0.8f, 0.3f));
  EXPECT_TRUE(view->gameObject()->GetComponent<eng::Mask>());
  EXPECT_EQ(content->gameObject()->name(), "Content");
  EXPECT_EQ(content->transform().parent(), &view->transform());
  // The pivot and both anchors sit on the top edge, so a taller content grows downwards, while its
  // width follows the view.
  EXPECT_EQ(content->pivot(), eng::Vec2(0.5f, 1));
  EXPECT_EQ(content->anchorMin(), eng::Vec2(0, 1));
  EXPECT_EQ(content->anchorMax(), eng::Vec2(1, 1));
  EXPECT_EQ(content->sizeDelta(), eng::Vec2(0, 900));

  eng::InputField* field = CanvasConstructor::AddInputField(root);
  EXPECT_EQ(field->gameObject()->name(), "InputField");
  EXPECT_TRUE(field->gameObject()->GetComponent<eng::Image>());
  eng::Text* text = field->textComponent.get();
  ASSERT_TRUE(text);
  // Markup typed by a user is to appear as plain characters.
  EXPECT_FALSE(text->supportRichText);
  EXPECT_EQ(text->transform().parent(), &field->transform());
  EXPECT_EQ(text->rectTransform()->anchorMax(), eng::Vec2(1, 1));
}

TEST_F(CanvasConstructorTest, AButtonClicksThroughATouch) {
  int clicks = 0;
  eng::Button* button = CanvasConstructor::AddButton(root, "Play", [&] { ++clicks; });
  EXPECT_EQ(button->gameObject()->name(), "Button");
  EXPECT_EQ(button->gameObject()->GetComponent<eng::Image>()->color,
            eng::Color(190 / 255.f, 200 / 255.f, 200 / 255.f, 1));
  // The label is the first child and is stretched over the whole button.
  auto* label = button->transform().GetChild(0)->gameObject()->GetComponent<eng::Text>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "Play");
  EXPECT_EQ(label->rectTransform()->anchorMin(), eng::Vec2(0, 0));
  EXPECT_EQ(label->rectTransform()->anchorMax(), eng::Vec2(1, 1));
  EXPECT_EQ(label->rectTransform()->sizeDelta(), eng::Vec2(0, 0));

  // The button was given no position, and its default place covers the middle of the screen.
  TapCentre();
  EXPECT_EQ(clicks, 1);
  Tap(2, 2);  // off the button
  EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasConstructorTest, AToggleShowsItsStateOnTheFlagAndReportsOnlyChanges) {
  // Keeps the reports in order, so a missing, doubled or swapped one shows in the comparison.
  std::vector<bool> changes;
  ChangeToggle* seen = nullptr;
  eng::Toggle* toggle =
      CanvasConstructor::AddToggle(root, "Sound", true, [&](ChangeToggle* state, bool on) {
        seen = state;
        changes.push_back(on);
      });
  // The state component sits on the toggle's own object, and the callback receives this same
  // instance.
  auto* state = toggle->gameObject()->GetComponent<ChangeToggle>();
  ASSERT_TRUE(state);
  eng::Image* flag = state->background.get();
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->gameObject()->name(), "Flag");
  EXPECT_EQ(toggle->targetGraphic.get(), flag);
  EXPECT_EQ(state->label->text, "Sound");
  EXPECT_EQ(state->toggle.get(), toggle);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(flag->color, kGreen);
  // The flag fills the left half of the toggle while it is on and the right half while it is off.
  EXPECT_EQ(flag->rectTransform()->anchorMin(), eng::Vec2(0, 0));
  EXPECT_EQ(flag->rectTransform()->anchorMax(), eng::Vec2(0.5f, 1));
  // Applying the initial value is not a change, so nothing has been reported yet.
  EXPECT_TRUE(changes.empty());

  TapCentre();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(changes, std::vector<bool>{false});
  EXPECT_EQ(seen, state);
  EXPECT_EQ(flag->color, kRed);
  EXPECT_EQ(flag->rectTransform()->anchorMin(), eng::Vec2(0.5f, 0));
  EXPECT_EQ(flag->rectTransform()->anchorMax(), eng::Vec2(1, 1));

  TapCentre();
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_EQ(flag->color, kGreen);

  // Off from the start: red on the right, still silent.
  eng::Toggle* off = CanvasConstructor::AddToggle(root, "Music", false, nullptr);
  // Built with a null handler, which is accepted.
  EXPECT_FALSE(off->isOn());
  EXPECT_EQ(off->gameObject()->GetComponent<ChangeToggle>()->background->color, kRed);
}

}  // namespace
