// Layout groups: rows and columns with padding, spacing, alignment, control of the children's
// sizes and forced expansion; layout elements, ignored and inactive children, content size
// fitters, texts' own sizes, and a layout pass only when something changed.
#include <gmock/gmock.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using eng::TextAnchor;
using eng::Vec2;

// A column that counts its layout passes.
class CountingColumn : public eng::HorizontalOrVerticalLayoutGroup {
 public:
  int passes = 0;
  void CalculateLayoutInput(int axis, float k) override { CalcAlongAxis(axis, true, k); }
  void SetLayout(int axis, float k) override {
    // SetLayout runs once per axis, so counting axis 0 alone makes one pass count once.
    passes += axis == 0;
    SetChildrenAlongAxis(axis, true, k);
  }
};

class LayoutTest : public test::UiTest {
 protected:
  // A preferred size of -1 means none is set. The node's own 30 x 30 size matters only where the
  // group doesn't control that axis.
  eng::RectTransform* Child(eng::Transform* parent, float preferred_width = -1,
                            float preferred_height = -1) {
    auto* rt = Node("child", parent, {}, {30, 30});
    auto* e = rt->gameObject()->AddComponent<eng::LayoutElement>();
    e->minWidth = 10;
    e->preferredWidth = preferred_width;
    e->preferredHeight = preferred_height;
    return rt;
  }
  // A child's left and top edges from its parent's top-left corner, and its size.
  static eng::Rect InParent(const eng::RectTransform& child, const eng::RectTransform& parent) {
    eng::Vec3 c[4], p[4];
    child.GetWorldCorners(c);
    parent.GetWorldCorners(p);
    // The corners run from the lower left clockwise: 0 lower left, 1 upper left, 2 upper right.
    // World y points up, so the child's top is subtracted from the parent's to give a distance
    // downwards.
    return {c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
  }
};

struct RowCase {
  const char* name;
  bool control, expand;
  TextAnchor alignment;
  float width;  // of the row
  float lefts[3], widths[3];
};

// At width 200, padding leaves 180 and two gaps leave 170. Expanded, each child gets 170 / 3 =
// 56.667, so the second starts at 10 + 56.667 + 5 = 71.667. At their preferred 20 the children and
// gaps take 70, leaving 110 spare: centring starts them at 10 + 55 = 65, right alignment at 120.
// At width 60 just 30 remains, the minimum of 10 each.
TEST_F(LayoutTest, ARowPlacesItsChildrenByItsSettings) {
  const RowCase cases[] = {
      {"control and expand",
       true,
       true,
       TextAnchor::UpperLeft,
       200,
       {10, 71.667f, 133.333f},
       {56.667f, 56.667f, 56.667f}},
      {"preferred widths from the left",
       true,
       false,
       TextAnchor::UpperLeft,
       200,
       {10, 35, 60},
       {20, 20, 20}},
      {"centred", true, false, TextAnchor::MiddleCenter, 200, {65, 90, 115}, {20, 20, 20}},
      {"from the right", true, false, TextAnchor::LowerRight, 200, {120, 145, 170}, {20, 20, 20}},
      {"own widths", false, false, TextAnchor::UpperLeft, 200, {10, 45, 80}, {30, 30, 30}},
      {"squeezed to the minimum",
       true,
       false,
       TextAnchor::UpperLeft,
       60,
       {10, 25, 40},
       {10, 10, 10}},
  };
  auto* row = Node("row", root(), {}, {200, 50});
  auto* group = row->gameObject()->AddComponent<eng::HorizontalLayoutGroup>();
  group->padding = {10, 10, 5, 5};
  group->spacing = 5;
  eng::RectTransform* children[3] = {Child(&row->transform(), 20), Child(&row->transform(), 20),
                                     Child(&row->transform(), 20)};
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    group->childControlWidth = c.control;
    group->childForceExpandWidth = c.expand;
    group->childAlignment = c.alignment;
    row->set_sizeDelta({c.width, 50});
    // A controlling group overwrites the children's sizes, so they are put back for the case that
    // uses their own widths.
    for (auto* child : children) child->set_sizeDelta({30, 30});
    Frames(1);
    for (int i = 0; i < 3; ++i) {
      eng::Rect r = InParent(*children[i], *row);
      EXPECT_NEAR(r.x, c.lefts[i], 1e-3f) << i;
      EXPECT_NEAR(r.width, c.widths[i], 1e-3f) << i;
      // The alignment's vertical part doesn't show here, as the children fill the row's inner
      // height.
      EXPECT_NEAR(r.y, 5, 1e-3f) << i;  // the height is controlled and expanded: 50 - 10
      EXPECT_NEAR(r.height, 40, 1e-3f) << i;
    }
  }
}

TEST_F(LayoutTest, AFittedColumnGrowsAndShrinksWithItsChildren) {
  auto* content = Node("content", root(), {}, {100, 10});
  content->set_pivot({0.5f, 1});
  auto* column = content->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
  column->padding = {0, 0, 5, 5};
  column->spacing = 2;
  column->childForceExpandHeight = false;
  content->gameObject()->AddComponent<eng::ContentSizeFitter>()->verticalFit =
      eng::FitMode::PreferredSize;
  auto* a = Child(&content->transform(), -1, 30);
  auto* b = Child(&content->transform(), -1, 40);
  auto* c = Child(&content->transform(), -1, 50);
  Frames(1);
  // Padding, heights and gaps: 5 + 30 + 2 + 40 + 2 + 50 + 5. The last child starts after all but
  // its own 50 and the bottom padding, at 79.
  EXPECT_FLOAT_EQ(content->size().y, 134);
  EXPECT_NEAR(InParent(*c, *content).y, 79, 1e-3f);
  EXPECT_NEAR(InParent(*a, *content).width, 100, 1e-3f);  // widths fill the column

  // An inactive child gives up its gap as well as its height: 5 + 30 + 2 + 50 + 5 = 92, and the
  // last child moves up to 37.
  b->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_FLOAT_EQ(content->size().y, 92);
  EXPECT_NEAR(InParent(*c, *content).y, 37, 1e-3f);

  c->gameObject()->GetComponent<eng::LayoutElement>()->ignoreLayout = true;
  // A size the column would never give, so finding it unchanged shows that the child was skipped.
  // The rest add up to 5 + 30 + 2 + 20 + 5 = 62.
  c->set_sizeDelta({7, 7});
  Child(&content->transform(), -1, 20);
  Frames(1);
  EXPECT_FLOAT_EQ(content->size().y, 62);
  EXPECT_EQ(c->size(), (Vec2{7, 7}));  // left alone
}

TEST_F(LayoutTest, ATextGivesItsOwnWidth) {
  auto* row = Node("row", root(), {}, {150, 40});
  auto* group = row->gameObject()->AddComponent<eng::HorizontalLayoutGroup>();
  // With expansion on, the label would be stretched over the row's spare width and its size would
  // say nothing about the text.
  group->childForceExpandWidth = false;
  auto* text = Node("label", &row->transform())->gameObject()->AddComponent<eng::Text>();
  text->text = "Hello";
  text->fontSize = 16;
  Frames(1);
  float w = text->rectTransform()->size().x;
  EXPECT_GT(w, 20);
  EXPECT_NEAR(w, text->preferredWidth(), 1e-3f);
  // Changing the string alone must bring on a new layout. The bound of 1.5 is loose, since twelve
  // characters replace five and exact widths depend on the font.
  text->text = "Hello, world";
  Frames(1);
  EXPECT_GT(text->rectTransform()->size().x, w * 1.5f);
}

// Each kind of change, to a layout element, a text or the group itself, must cost exactly one
// pass.
TEST_F(LayoutTest, TheLayoutPassRunsOnlyWhenSomethingChanged) {
  auto* content = Node("content", root(), {}, {100, 100});
  auto* column = content->gameObject()->AddComponent<CountingColumn>();
  auto* a = Child(&content->transform(), -1, 30);
  auto* label = Node("label", &content->transform())->gameObject()->AddComponent<eng::Text>();
  label->text = "one";
  // Lets the layout caused by building the scene finish, so that the count taken next is a steady
  // baseline.
  Frames(2);
  int settled = column->passes;
  Frames(10);
  EXPECT_EQ(column->passes, settled);

  a->gameObject()->GetComponent<eng::LayoutElement>()->preferredHeight = 45;
  Frames(1);
  EXPECT_EQ(column->passes, settled + 1);
  label->text = "two";
  Frames(1);
  EXPECT_EQ(column->passes, settled + 2);
  column->spacing = 3;
  // Three frames but one more pass: the change is used up by the first layout and doesn't repeat.
  Frames(3);
  EXPECT_EQ(column->passes, settled + 3);
}

}  // namespace
