// The ball shop on the small playground: the list's snapping and scaling, buying and choosing
// looks with the stored coins, the ball panel's closing and the reward button's handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "game/gameplay/ball_shop.h"
#include "game/gameplay/balls_panel.h"
#include "game/gameplay/reward_button.h"
#include "game/gameplay/shop_item.h"
#include "game/gameplay/slide_panel.h"
#include "game/gameplay/snap_scrolling.h"
#include "playground_fixture.h"

namespace {

using test::PlaygroundTest;

// The expected values fit scale_offset * pan_offset / distance + 0.3, held between 0.8 and 1.3. At
// distance 150 that is 100 / 150 + 0.3 = 0.9667; at 50 it is 2.3, cut to 1.3; at 5000 it is 0.32,
// raised to 0.8.
TEST(SnapScrollingRules, TargetScaleByDistance) {
  struct Case {
    float distance, scale_offset, pan_offset, scale;
  };
  const Case cases[] = {
      {0, 0, 0, 1.3f},         // 0 / 0: the centred item, never NaN
      {0, 1, 100, 1.3f},       // centred
      {50, 1, 100, 1.3f},      // nearer than the offset: still the largest
      {150, 1, 100, 0.9667f},  // in between
      {200, 1, 100, 0.8f},     // far: the smallest
      {5000, 1, 100, 0.8f},
      {100, 0, 100, 0.8f},  // no scale offset: every item away from the centre is small
  };
  for (const Case& c : cases) {
    const float s = SnapScrolling::TargetScale(c.distance, c.scale_offset, c.pan_offset);
    // A NaN would fail the next check too; testing it apart names the cause.
    EXPECT_FALSE(std::isnan(s));
    EXPECT_NEAR(s, c.scale, 1e-3f) << c.distance << " " << c.scale_offset << " " << c.pan_offset;
  }
}

// Neighbours stand 300 apart, so -150 and -450 lie exactly halfway and go to the lower index,
// while -151 already belongs to item 1. Positions past either end, 100 and -2000, give the end
// item.
TEST(SnapScrollingRules, NearestItemTakesTheFirstOnATie) {
  const std::vector<eng::Vec2> positions = {{0, 0}, {-300, 0}, {-600, 0}};
  const std::pair<float, int> cases[] = {{100, 0},  {-100, 0}, {-150, 0}, {-151, 1},
                                         {-450, 1}, {-500, 2}, {-2000, 2}};
  for (auto [x, item] : cases) EXPECT_EQ(SnapScrolling::NearestItem(positions, x), item) << x;
}

// The helpers only build and wire objects. Tests run a frame before reading results, so stored
// coins and fields that the first frame depends on must be set before it.
class ShopTest : public PlaygroundTest {
 public:
  // A list of three items 200 high 100 apart inside a horizontal scroll view.
  SnapScrolling* MakeList() {
    auto* view = eng::GameObject::Create("Balls list")->AddComponent<eng::RectTransform>();
    view->set_sizeDelta({600, 300});
    scroll = view->gameObject()->AddComponent<eng::ScrollRect>();
    auto* content =
        eng::GameObject::Create("Content", &view->transform())->AddComponent<eng::RectTransform>();
    content->set_sizeDelta({900, 300});
    scroll->content = content;
    scroll->vertical = false;
    // Without bounds the scroll view does not pull the content back at its edges, which would
    // compete with the list's own snapping.
    scroll->movementType = eng::MovementType::Unrestricted;
    auto* list = content->gameObject()->AddComponent<SnapScrolling>();
    list->isStatic = true;
    list->panOffset = 100;
    list->snapSpeed = 10;
    list->scaleOffset = 1;
    list->scaleSpeed = 10;
    list->scrollRect = scroll;
    for (int i = 0; i < 3; ++i) {
      auto* item = eng::GameObject::Create("Item", &content->transform())
                       ->AddComponent<eng::RectTransform>();
      // Unequal sides show which one sets the spacing: 200 + panOffset 100 = 300, while the width
      // would give 250.
      item->set_sizeDelta({150, 200});
      list->instPans.emplace_back(item->gameObject());
    }
    return list;
  }

  // The four parts are separate root objects, not children of the item, so each one's active flag
  // is read on its own. The buy part also needs a Button, whose interactable state tells whether
  // the price can be paid.
  ShopItem* MakeItem(int id, int price) {
    auto* item = eng::GameObject::Create("Shop item")->AddComponent<ShopItem>();
    item->ID = id;
    item->price = price;
    item->buy = eng::GameObject::Create("Buy");
    item->buy->AddComponent<eng::Button>();
    item->slctd = eng::GameObject::Create("Selected");
    item->priceGo = eng::GameObject::Create("Price");
    item->selectBttn = eng::GameObject::Create("Select");
    return item;
  }

  // Null until MakeList sets it.
  eng::ScrollRect* scroll = nullptr;
};

TEST_F(ShopTest, ListLaysOutItemsAndSnapsOnceTheFlingSlows) {
  SnapScrolling* list = MakeList();
  Frames(1);
  ASSERT_EQ(list->pansPos.size(), 3u);
  EXPECT_EQ(list->pansPos[1].x, -300);  // the height and the gap, not the width
  EXPECT_EQ(list->pansPos[2].x, -600);

  // A fast fling is left to the scroll view's inertia.
  list->Scrolling(true);
  // Ending the drag leaves only the velocity to hold back the snap.
  list->Scrolling(false);
  list->contentRect->set_anchoredPosition({-400, 0});
  scroll->set_velocity({-1000, 0});
  // Item 1 at -300 is the nearest to -400, so an unchanged position shows that no snapping took
  // place. Calling Step directly advances the list alone, without the scroll view moving the
  // content.
  list->Step(0.02f);
  EXPECT_TRUE(scroll->inertia);
  EXPECT_EQ(list->contentRect->anchoredPosition().x, -400);

  // Slow: inertia off and the content settles on the nearest item, which grows.
  scroll->StopMovement();
  // Two seconds in steps of 0.02 s, to cover the 100 units left to item 1.
  for (int i = 0; i < 100; ++i) list->Step(0.02f);
  EXPECT_FALSE(scroll->inertia);
  EXPECT_EQ(list->selectedPanID, 1);
  EXPECT_NEAR(list->contentRect->anchoredPosition().x, -300, 0.5f);
  EXPECT_NEAR(list->instPans[1]->transform().localScale().x, 1.3f, 0.01f);
  // Both neighbours are 300 from the centre: 100 / 300 + 0.3 = 0.63, raised to the minimum of 0.8.
  EXPECT_NEAR(list->instPans[0]->transform().localScale().x, 0.8f, 0.01f);
  EXPECT_NEAR(list->instPans[2]->transform().localScale().x, 0.8f, 0.01f);
}

// An item shows one of three states: chosen (slctd), for sale (buy and priceGo) or owned but not
// chosen (selectBttn). The third appears in the buying test.
TEST_F(ShopTest, FreshInstallOwnsAndSelectsLookZero) {
  ShopItem* first = MakeItem(0, 0);
  ShopItem* second = MakeItem(1, 50);
  Frames(1);
  EXPECT_TRUE(BallShop::IsOwned(0));
  EXPECT_FALSE(BallShop::IsOwned(1));
  EXPECT_EQ(BallShop::SelectedId(), 0);
  EXPECT_TRUE(first->slctd->activeSelf());
  EXPECT_FALSE(first->buy->activeSelf());
  EXPECT_FALSE(first->selectBttn->activeSelf());
  EXPECT_TRUE(second->buy->activeSelf());
  EXPECT_TRUE(second->priceGo->activeSelf());
  EXPECT_FALSE(second->selectBttn->activeSelf());
}

TEST_F(ShopTest, BuyingNeedsEveryCoinOfThePrice) {
  ShopItem* item = MakeItem(1, 50);
  eng::Prefs::SetInt("Coins", 49);
  Frames(1);
  EXPECT_FALSE(item->buy->GetComponent<eng::Button>()->interactable());
  item->Buy();  // called anyway: nothing changes
  EXPECT_EQ(BallShop::Coins(), 49);
  EXPECT_FALSE(BallShop::IsOwned(1));

  eng::Prefs::SetInt("Coins", 50);
  // The coins were written straight to Prefs, so the item is refreshed by hand before its button
  // is read.
  item->Init();
  EXPECT_TRUE(item->buy->GetComponent<eng::Button>()->interactable());
  item->Buy();
  // The price is compared inclusively: 50 coins pay for 50 and leave none.
  EXPECT_EQ(BallShop::Coins(), 0);
  EXPECT_TRUE(BallShop::IsOwned(1));
  // The notice refreshed the item: now it offers the choice.
  EXPECT_FALSE(item->buy->activeSelf());
  EXPECT_TRUE(item->selectBttn->activeSelf());
  EXPECT_FALSE(item->priceGo->activeSelf());
}

TEST_F(ShopTest, ChoosingALookNotOwnedChangesNothingButRefreshes) {
  MakeItem(0, 0);
  ShopItem* item = MakeItem(1, 50);
  Frames(1);
  int notices = 0;
  const int id = BallShop::Changed.Add([&] { ++notices; });
  item->Select();
  EXPECT_EQ(BallShop::SelectedId(), 0);
  EXPECT_EQ(notices, 1);
  // The callback holds a reference to a local, so it must go before the test returns. A failed
  // EXPECT above does not skip this line.
  BallShop::Changed.Remove(id);
}

TEST_F(ShopTest, TheLiveBallAndEveryLaterBallWearTheChosenLook) {
  StartRound();
  ASSERT_TRUE(pc->CurrentBall);
  auto* sprite = pc->CurrentBall->GetComponent<eng::SpriteRenderer>();
  const eng::Sprite* beach = Art("balls/ball_1_beach.svg");
  // If the ball already wore this sprite, the later equality would prove nothing.
  ASSERT_NE(sprite->sprite, beach);
  eng::Prefs::SetInt("Coins", 10);
  // Buying comes first because a look that is not owned cannot be selected.
  ASSERT_TRUE(BallShop::Buy(1, 10));
  ASSERT_TRUE(BallShop::Select(1));
  EXPECT_EQ(sprite->sprite, beach);
  EXPECT_EQ(eng::Prefs::GetInt("Ball_Selected_Id"), 1);
}

TEST_F(ShopTest, HidingThePanelWithAPendingReleaseNeverKicks) {
  StartRound();
  auto* panel = eng::GameObject::Create("Balls panel")->AddComponent<BallsPanel>();
  pc->KickTouchDown({0, 0});
  panel->Show();
  Play(2);
  EXPECT_TRUE(panel->isVisible);
  EXPECT_TRUE(pg->BallsPanelVisible);
  pc->KickTouchUp({-2, -1});  // a release arrives while the panel is open
  // The release must really be pending here; otherwise the final checks would pass without Hide
  // having cancelled anything.
  ASSERT_TRUE(pc->EnableKick);
  panel->Hide();
  Play(80);
  EXPECT_FALSE(panel->isVisible);
  EXPECT_FALSE(pg->BallsPanelVisible);
  EXPECT_FALSE(pc->Kicked);
  EXPECT_FALSE(pc->EnableKick);
}

TEST_F(ShopTest, RewardDoublesTheRoundsCoinsOncePerRound) {
  auto* button = eng::GameObject::Create("Reward")->AddComponent<RewardButton>();
  Frames(1);
  EXPECT_FALSE(button->gameObject()->activeSelf());  // no advertising module
  eng::Prefs::SetInt("Coins", 100);
  pg->CoinsInt = 7;
  // The first completion adds the round's 7 to the stored 100 and doubles CoinsInt to 14. A second
  // one let through would add 14 more, giving 121.
  button->RewardedVideoComplete();
  button->RewardedVideoComplete();  // a repeated completion
  EXPECT_EQ(BallShop::Coins(), 107);
  EXPECT_EQ(pg->CoinsInt, 14);

  // The button is hidden, and its handlers are called directly: they must leave no running tween
  // and an unchanged scale.
  button->AnimationBttn();
  button->RewardedVideoShow();
  EXPECT_FALSE(button->twn.IsActive());
  EXPECT_EQ(button->transform().localScale().x, 1);
}

TEST_F(ShopTest, SlidePanelTogglesAndSettles) {
  auto* rect = eng::GameObject::Create("Panel")->AddComponent<eng::RectTransform>();
  rect->set_sizeDelta({400, 200});
  auto* slide = rect->gameObject()->AddComponent<SlidePanel>();
  slide->slide_direction = {0, -1};
  Frames(1);
  EXPECT_TRUE(slide->pannel_shown);
  EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{0, 0}));
  slide->ShowPannel();
  // The hidden place is the direction times the panel's size: -1 * 200 on y, and 0 * 400 on x.
  EXPECT_EQ(slide->target, (eng::Vec2{0, -200}));
  slide->Step(0.1f);  // 15% of the way
  EXPECT_NEAR(rect->anchoredPosition().y, -30, 1e-3f);
  // Ten more seconds of steps, far more than needed, so the exact comparison also shows that the
  // panel rests on its target without overshooting.
  for (int i = 0; i < 100; ++i) slide->Step(0.1f);
  EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{0, -200}));  // the last step jumps
}

}  // namespace
