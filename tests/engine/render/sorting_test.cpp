// Sorting layers and the draw order of renderers.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/render_order.h"
#include "engine/render/sorting_layers.h"
#include "render_fixture.h"

namespace {

using SortingTest = test::RenderTest;
using eng::SortingLayers::IDToName;
using eng::SortingLayers::IndexOfName;
using eng::SortingLayers::NameToID;

// An id belongs to a layer's name and survives a new order, while an index is the place in the
// current order; the ids taken here are compared again after the second Set.
TEST_F(SortingTest, LayersKeepTheirIdsWhenReordered) {
  eng::SortingLayers::Set({"Background", "Default", "Player", "Foreground"});
  int background = NameToID("Background"), player = NameToID("Player");
  // Default has id 0 even though it stands second in this list.
  EXPECT_EQ(NameToID("Default"), 0);
  EXPECT_EQ(IndexOfName("Player"), 2);
  EXPECT_EQ(IDToName(player), "Player");

  eng::SortingLayers::Set({"Player", "Background", "Player", "", "UI"});  // no Default given
  // Only the first "Player" counts, the empty name is dropped, and the missing Default is put in
  // front.
  EXPECT_EQ(eng::SortingLayers::names(),
            (std::vector<std::string>{"Default", "Player", "Background", "UI"}));
  EXPECT_EQ(NameToID("Player"), player);
  EXPECT_EQ(NameToID("Background"), background);
  EXPECT_EQ(NameToID("Foreground"), -1);  // left out of the order
  // An id that belongs to no layer gives an empty name.
  EXPECT_EQ(IDToName(12345), "");
}

TEST_F(SortingTest, DrawOrderIsLayerThenOrderThenCreation) {
  eng::SortingLayers::Set({"Background", "Default", "Foreground"});
  // Order 40000 is past the 32767 a signed 16-bit number can hold: it must still rank above 0, yet
  // stay below "front", whose order is only -5 but whose layer is later.
  struct Case {
    const char* name;
    const char* layer;
    int order;
  } cases[] = {
      {"front", "Foreground", -5}, {"back-high", "Background", 10},
      {"mid-b", "Default", 0},     {"back-low", "Background", -3},
      {"mid-a", "Default", 0},     {"mid-top", "Default", 40000},
  };
  std::vector<eng::SpriteRenderer*> renderers;
  // Created in table order, so "mid-b" is older than "mid-a" and must come first, against the
  // alphabet.
  for (auto& c : cases) {
    auto* r = AddSprite(nullptr, {}, c.name);
    r->set_sortingLayerName(c.layer);
    r->sortingOrder = c.order;
    renderers.push_back(r);
  }
  // std::sort does not keep equal elements in place, so the keys themselves must settle the tie
  // between the two "mid" sprites.
  std::sort(renderers.begin(), renderers.end(), [](auto* a, auto* b) {
    return eng::RenderOrder::KeyOf(a->gameObject()) < eng::RenderOrder::KeyOf(b->gameObject());
  });
  std::vector<std::string> order;
  for (auto* r : renderers) order.push_back(r->gameObject()->name());
  EXPECT_EQ(order, (std::vector<std::string>{"back-low", "back-high", "mid-b", "mid-a", "mid-top",
                                             "front"}));

  // An object without a renderer sorts below everything.
  auto* bare = eng::GameObject::Create("bare");
  // After the sort renderers[0] is "back-low", the lowest of them, so being below it means being
  // below them all.
  EXPECT_LT(eng::RenderOrder::KeyOf(bare), eng::RenderOrder::KeyOf(renderers[0]->gameObject()));
}

TEST_F(SortingTest, AnUnknownLayerNameIsRefusedAndALayerLeftOutDrawsAsDefault) {
  eng::SortingLayers::Set({"Background", "Default", "Foreground"});
  auto* r = AddSprite(nullptr, {});
  r->set_sortingLayerName("Foreground");
  // A refused name leaves the renderer on the layer it had and logs one warning.
  r->set_sortingLayerName("Nowhere");
  EXPECT_EQ(r->sortingLayerName(), "Foreground");
  EXPECT_EQ(Logged(eng::log::Level::Warning, "Nowhere"), 1);

  auto* d = AddSprite(nullptr, {});
  d->sortingOrder = 1;
  eng::SortingLayers::Set({"Background", "Default"});  // Foreground no longer in the order
  // Still ranked as Foreground, r would come out above d; as Default it falls below d's order of
  // 1.
  EXPECT_LT(eng::RenderOrder::KeyOf(r->gameObject()), eng::RenderOrder::KeyOf(d->gameObject()));
}

TEST_F(SortingTest, TheLaterLayerIsDrawnOnTop) {
  eng::SortingLayers::Set({"Background", "Default", "Foreground"});
  AddCamera();
  const auto* red = Solid("red", 40, 40, "#ff0000");
  const auto* blue = Solid("blue", 40, 40, "#0000ff");
  // Created first but on the front layer, with a low order.
  auto* front = AddSprite(red, {0, 0, 0});
  front->set_sortingLayerName("Foreground");
  front->sortingOrder = -100;
  // Blue is also nearer the camera, which stands at z -10, so neither depth nor order outweighs
  // the layer.
  auto* back = AddSprite(blue, {1, 0, -5});
  back->sortingOrder = 100;
  // At 10 pixels a unit red spans x 60..100 and blue 70..110, so x 80 lies in both.
  EXPECT_THAT(PixelAt(80, 60), test::Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(105, 60), test::Rgb(0, 0, 255));  // only the blue one reaches here

  front->sortingLayerID = back->sortingLayerID;
  front->sortingOrder = 100;  // a tie: creation order decides, the blue one is later
  EXPECT_THAT(PixelAt(80, 60), test::Rgb(0, 0, 255));
}

}  // namespace
