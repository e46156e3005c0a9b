/*
 * Checks a static stack of views in which only those sharing the highest order are shown. AddView
 * lists a view at a given order, or one above the top when none is given, and RemoveView takes it
 * out; both tell the views affected through OnVisibilityChanged. That handler may itself throw or
 * change the stack. A plain view whose object is destroyed stays listed until the stack is next
 * walked, whereas the scene component in the last test lists and unlists itself as it is enabled
 * and disabled.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "framework/services/ads_interop.h"
#include "framework/ui/ordered_scene_object.h"
#include "framework/ui/ordered_views_manager.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::OrderedViewsManager;
using Level = eng::log::Level;

// A view that records what it was told and may throw or change the stack from its handler.
class View : public eng::Component, public Tesk::IOrderedView {
 public:
  void OnVisibilityChanged(bool v) override {
    ++calls;
    visible = v;
    // Thrown after the call is recorded, so the count and the flag still tell what the manager
    // asked for.
    if (throws) throw std::runtime_error("broken view");
    // Calls back into the manager from within its own notification. The field stays set, so a
    // later hide repeats the removal, which does nothing for a view no longer listed.
    if (!v && remove_on_hide) OrderedViewsManager::RemoveView(remove_on_hide);
  }
  int calls = 0;
  bool visible = false;
  bool throws = false;
  Tesk::IOrderedView* remove_on_hide = nullptr;
};

struct OrderedViews : test::EngineTest {
  View* Make(const char* name) { return eng::GameObject::Create(name)->AddComponent<View>(); }
  // Fixed parts of the log lines; the tests add the orders, and the count also accepts a line that
  // merely contains the text.
  const char* kLowOrder = "Ordered Views: You added new View with low order and call hide.";
  const char* kLost = "was removed from memory before `this.RemoveView()` was called.";
};

TEST_F(OrderedViews, OnlyTheTopGroupShowsAndRemovingItShowsTheNext) {
  View* a = Make("A");
  View* b = Make("B");
  OrderedViewsManager::AddView(a);
  OrderedViewsManager::AddView(b);
  EXPECT_FALSE(a->visible);
  EXPECT_TRUE(b->visible);
  // No orders were given, so A took 1 on the empty stack and B took 2, one above the top.
  EXPECT_EQ(OrderedViewsManager::topNode()->order, 2);
  EXPECT_EQ(OrderedViewsManager::GetNextOrder(), 3);

  // Added again with 0 while on top: left alone, told nothing new, and noted.
  int told = b->calls;
  OrderedViewsManager::AddView(b);
  EXPECT_EQ(b->calls, told);
  EXPECT_EQ(Logged(Level::Info, "Ordered Views: the view is listed already, with order 2"), 1);
  EXPECT_EQ(OrderedViewsManager::nodes().size(), 2u);

  OrderedViewsManager::RemoveView(b);
  EXPECT_TRUE(a->visible);
  OrderedViewsManager::RemoveView(a);
  EXPECT_FALSE(OrderedViewsManager::IsVisibilityAny());
  // The next order comes from the present top, so an emptied stack starts again at 1.
  EXPECT_EQ(OrderedViewsManager::GetNextOrder(), 1);
  OrderedViewsManager::RemoveView(a);  // not listed: nothing
  EXPECT_EQ(Logged(Level::Warning, "Ordered Views"), 0);
}

TEST_F(OrderedViews, EqualOrdersShowTogetherAndALowerOneWaitsWithAWarning) {
  View* a = Make("A");
  View* b = Make("B");
  View* low = Make("Low");
  OrderedViewsManager::AddView(a, 5);
  OrderedViewsManager::AddView(b, 5);
  EXPECT_TRUE(a->visible && b->visible);
  EXPECT_EQ(OrderedViewsManager::topNode()->view, b);  // the later of equals lies above

  OrderedViewsManager::AddView(low, 3);
  EXPECT_FALSE(low->visible);
  EXPECT_EQ(low->calls, 1);  // told, forced, though it starts hidden
  EXPECT_EQ(Logged(Level::Warning, std::string(kLowOrder) + "\nYour order: 3 < top order: 5 of "),
            1);
  EXPECT_EQ(OrderedViewsManager::lowestNode()->view, low);

  // Listed again at another order, it moves: here to the top, alone.
  OrderedViewsManager::AddView(low, 9);
  EXPECT_TRUE(low->visible);
  EXPECT_FALSE(a->visible || b->visible);
  // Still three entries: the one at 3 was moved to 9, not joined by a second.
  EXPECT_EQ(OrderedViewsManager::nodes().size(), 3u);
}

TEST_F(OrderedViews, AFullScreenAdHidesEveryViewUntilItEnds) {
  View* a = Make("A");
  View* b = Make("B");
  OrderedViewsManager::AddView(a, 5);
  OrderedViewsManager::AddView(b, 5);
  // Setting the flag is enough to hide the views; the test makes no call to the manager for it.
  Tesk::ADS::Core::AdsInterop::set_isFullscreenAdVisible(true);
  EXPECT_FALSE(a->visible || b->visible);
  EXPECT_FALSE(OrderedViewsManager::IsVisibilityAny());
  View* c = Make("C");
  OrderedViewsManager::AddView(c);  // on top, still hidden under the ad
  EXPECT_FALSE(c->visible);
  Tesk::ADS::Core::AdsInterop::set_isFullscreenAdVisible(false);
  EXPECT_TRUE(c->visible);
  // C was added without an order and took 6, one above the pair at 5, so the end of the ad brings
  // back C alone and not the views that were showing when it began.
  EXPECT_FALSE(a->visible || b->visible);
  EXPECT_TRUE(OrderedViewsManager::IsVisibilityAny());
}

TEST_F(OrderedViews, ALostOrFailingViewIsDroppedAndTheNextShows) {
  View* a = Make("A");
  View* b = Make("B");
  View* c = Make("C");
  OrderedViewsManager::AddView(a);
  OrderedViewsManager::AddView(b);
  eng::DestroyImmediate(b->gameObject());  // gone without leaving the stack
  EXPECT_FALSE(a->visible);
  // Destroying B told the stack nothing, so A was still hidden. Refresh meets the dead entry at 2,
  // warns, drops it and shows A, now the top at 1.
  OrderedViewsManager::Refresh();
  EXPECT_EQ(Logged(Level::Warning, "Ordered Views: The view with order 2 " + std::string(kLost)),
            1);
  EXPECT_TRUE(a->visible);

  // A handler that throws is logged and its entry dropped.
  c->throws = true;
  // C takes order 2 and covers A, but throws when told to show. Its entry goes, leaving only A,
  // which must be shown again and not stay hidden by a view that failed.
  OrderedViewsManager::AddView(c);
  EXPECT_EQ(Logged(Level::Exception, "Ordered View"), 1);
  ASSERT_EQ(OrderedViewsManager::nodes().size(), 1u);
  EXPECT_TRUE(a->visible);

  // A lost top met while adding is dropped too, and the new view's group shows.
  OrderedViewsManager::AddView(b = Make("B2"));
  eng::DestroyImmediate(b->gameObject());
  View* d = Make("D");
  // B2 died at order 2, so D at 1 would lie beneath it. Once the dead entry is dropped the top
  // order is 1, which A and D share, so both show. The warning count is 2 because Refresh logged
  // the first one above.
  OrderedViewsManager::AddView(d, 1);
  EXPECT_EQ(Logged(Level::Warning, kLost), 2);
  EXPECT_TRUE(a->visible && d->visible);
}

TEST_F(OrderedViews, BadViewsAreRefusedWithALogLine) {
  OrderedViewsManager::AddView(nullptr);
  OrderedViewsManager::RemoveView(nullptr);
  EXPECT_EQ(Logged(Level::Error, "Ordered Views: You trying add is NULL"), 1);
  EXPECT_EQ(Logged(Level::Error, "Ordered Views: You trying remove is NULL view"), 1);
  // Implements the interface without being a component. The manager must refuse it before calling
  // its handler, which would fail the test.
  struct Loose : Tesk::IOrderedView {
    void OnVisibilityChanged(bool) override { FAIL() << "never listed"; }
  } loose;
  OrderedViewsManager::AddView(&loose);
  EXPECT_TRUE(OrderedViewsManager::nodes().empty());
  EXPECT_EQ(Logged(Level::Error, "a view must be a component"), 1);
}

TEST_F(OrderedViews, AHandlerMayChangeTheStackWhileItIsWalked) {
  View* a = Make("A");
  View* b = Make("B");
  View* c = Make("C");
  OrderedViewsManager::AddView(a, 1);
  OrderedViewsManager::AddView(b, 2);
  b->remove_on_hide = b;  // leaves when covered, as a dialogue does
  // Showing C at 3 hides B, whose handler removes B in the middle of the walk. A and C remain, so
  // the walk must bear an entry vanishing under it.
  OrderedViewsManager::AddView(c, 3);
  ASSERT_EQ(OrderedViewsManager::nodes().size(), 2u);
  EXPECT_TRUE(c->visible);
  OrderedViewsManager::RemoveView(c);
  EXPECT_TRUE(a->visible);
  EXPECT_FALSE(b->visible);
}

TEST_F(OrderedViews, ASceneObjectIsListedWhileEnabledAndShownByTheManager) {
  auto listed = [](const char* name, int order) {
    auto* go = eng::GameObject::Create(name);
    go->SetActive(false);  // as a scene loads: fields first, then the enable step
    auto* view = go->AddComponent<Tesk::OrderedSceneObject>();
    view->order = order;
    go->SetActive(true);
    return view;
  };
  Tesk::OrderedSceneObject* lower = listed("Lower", 1);
  int hidden = 0, shown = 0;
  lower->OnHide.Add([&] { ++hidden; });
  lower->OnShown.Add([&] { ++shown; });
  EXPECT_EQ(OrderedViewsManager::topNode()->order, 1);

  eng::GameObject* upper_go = listed("Upper", 2)->gameObject();
  // The manager hides a view by deactivating its object. This must not be taken for the owner
  // switching it off, or the covered view would leave the stack and could not return when the
  // upper one goes.
  EXPECT_FALSE(lower->gameObject()->activeSelf());
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(OrderedViewsManager::nodes().size(), 2u);  // hidden, yet still listed

  upper_go->SetActive(false);  // its owner turns it off: it leaves
  EXPECT_TRUE(lower->gameObject()->activeSelf());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(OrderedViewsManager::nodes().size(), 1u);
  upper_go->SetActive(true);
  // Unlike the plain views above, this component leaves the stack as it is destroyed, so the lower
  // one returns without a Refresh and no lost-view warning is logged.
  eng::DestroyImmediate(upper_go);
  EXPECT_TRUE(lower->gameObject()->activeSelf());
  EXPECT_EQ(Logged(Level::Warning, kLost), 0);
}

}  // namespace
