/*
 * Keeps a process-wide stack of views sorted by order, highest first. AddView and RemoveView edit
 * it, and Refresh walks it from the top, showing the group with the highest order and hiding lower
 * ones through OnVisibilityChanged. SetVisibility switches the whole stack, as happens around a
 * fullscreen ad. Since those handlers may add or remove views themselves, entries are found again
 * by serial, and an edit during a refresh makes it start over.
 */
#include "framework/ui/ordered_views_manager.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "framework/core/catched_exception.h"
#include "framework/services/ads_interop.h"

namespace Tesk {
namespace {

using Node = OrderedViewsManager::ViewNode;

void OnFullscreenAd(bool visible) { OrderedViewsManager::SetVisibility(!visible); }

struct State {
  State() { ADS::Core::AdsInterop::AddOnFullscreenAdVisibilityChanged(&OnFullscreenAd); }
  std::vector<Node> stack;  // from the top down
  bool global_visible = true;
  // Each insertion takes a new serial, so a view added again is not mistaken for its old entry.
  uint64_t next_serial = 1;
  bool refreshing = false;
  bool refresh_again = false;  // the stack changed under a refresh
};
State& S() { return eng::ProcessState::Get<State>(); }

// Drops a lost entry with the warning; returns whether it was lost.
bool DropIfLost(size_t i) {
  // After an erase the next entry sits at index i, so callers must not advance when this returns
  // true.
  auto& stack = S().stack;
  if (stack[i].value()) return false;
  eng::log::Warning("Ordered Views: The view with order " + std::to_string(stack[i].order) +
                    " was removed from memory before `this.RemoveView()` was called.\nPlease "
                    "check if you forgot to call `this.RemoveView()` in the view's life cycle.");
  stack.erase(stack.begin() + ptrdiff_t(i));
  return true;
}

// Finds an entry again after a view's handler ran, which may have changed the stack.
Node* Find(uint64_t serial) {
  // The pointer holds only until the stack changes, which is why callers keep the serial.
  for (Node& n : S().stack)
    if (n.serial == serial) return &n;
  return nullptr;
}

void Erase(uint64_t serial) {
  auto& stack = S().stack;
  auto it = std::find_if(stack.begin(), stack.end(),
                         [serial](const Node& n) { return n.serial == serial; });
  if (it != stack.end()) stack.erase(it);
}

// Tells an entry's view whether it shows; false when the view is gone or its handler threw.
bool Tell(uint64_t serial, bool visible, bool force) {
  Node* node = Find(serial);
  IOrderedView* view = node ? node->value() : nullptr;
  if (!view) return false;
  // A new entry starts with visible false, so hiding it would count as already told; force gets
  // that first call through.
  if (!force && node->visible == visible) return true;
  // Stored before the call, because the handler may change the stack and leave node dangling.
  node->visible = visible;
  try {
    view->OnVisibilityChanged(visible);
  } catch (...) {
    CatchedException::Log("Ordered View");
    // Callers erase the entry on false, so a view that threw is not called again unless it is
    // added anew.
    return false;
  }
  return true;
}

std::string TypeName(const Node& node) {
  IOrderedView* view = node.value();
  return view ? CatchedException::ClassName(typeid(*view)) : std::string("a lost view");
}

void Touch() {
  if (S().refreshing) S().refresh_again = true;
}

}  // namespace

IOrderedView* OrderedViewsManager::ViewNode::value() const { return component ? view : nullptr; }

const std::vector<Node>& OrderedViewsManager::nodes() { return S().stack; }

const Node* OrderedViewsManager::topNode() {
  return S().stack.empty() ? nullptr : &S().stack.front();
}

const Node* OrderedViewsManager::lowestNode() {
  return S().stack.empty() ? nullptr : &S().stack.back();
}

bool OrderedViewsManager::global_visible() { return S().global_visible; }

bool OrderedViewsManager::IsVisibilityAny() { return S().global_visible && !S().stack.empty(); }

int32_t OrderedViewsManager::GetNextOrder() {
  // A top order of 7 gives 8. An empty stack starts at 1, as AddView reads 0 as a request for an
  // automatic order.
  return S().stack.empty() ? 1 : S().stack.front().order + 1;
}

void OrderedViewsManager::SetVisibility(bool visible) {
  if (visible == S().global_visible) return;
  S().global_visible = visible;
  Refresh();
}

void OrderedViewsManager::Refresh(bool simple) {
  State& s = S();
  if (s.refreshing) {
    s.refresh_again = true;  // the refresh under way starts over
    return;
  }
  s.refreshing = true;
  // A handler that keeps changing the stack must not hold the frame for ever.
  for (int pass = 0; pass < 64; ++pass) {
    s.refresh_again = false;
    bool restart = false;
    int hidden_groups = 0;
    for (size_t i = 0; i < s.stack.size() && !restart;) {
      // Read anew for each entry, since dropping the front may lower the order to show.
      int32_t shown_order = s.stack.front().order;
      const Node& node = s.stack[i];
      bool visible = s.global_visible && node.order == shown_order;
      // A simple refresh stops at the second hidden group: with orders 5, 5, 3, 1 it tells the 5s
      // and the 3 and leaves the 1 alone.
      if (simple && !visible && (i == 0 || s.stack[i - 1].order != node.order) &&
          ++hidden_groups > 1)
        break;
      uint64_t serial = node.serial;
      bool was_shown_or_top = node.visible || i == 0;
      bool alive = node.value() != nullptr;
      if (!alive) {
        DropIfLost(i);
        // Losing the front or a visible entry can change the shown group, so the pass restarts;
        // otherwise the walk goes on at the same index.
        restart = was_shown_or_top;
        continue;
      }
      if (!Tell(serial, visible, false)) {
        Erase(serial);
        restart = was_shown_or_top || s.refresh_again;
        continue;
      }
      // The index may no longer fit the stack, so the next pass starts from the top. Tell skips
      // views already in the right state.
      if (s.refresh_again) break;
      ++i;
    }
    if (!restart && !s.refresh_again) break;
  }
  s.refreshing = false;
}

void OrderedViewsManager::AddView(IOrderedView* view, int32_t order) {
  if (!view) {
    eng::log::Error("Ordered Views: You trying add is NULL");
    return;
  }
  auto* component = dynamic_cast<eng::Component*>(view);
  if (!component) {
    eng::log::Error("Ordered Views: a view must be a component: " +
                    CatchedException::ClassName(typeid(*view)));
    return;
  }
  State& s = S();
  Touch();
  // Drop lost entries and find the view's own entry, if it is listed.
  bool top_lost = false;
  size_t own = s.stack.size();
  for (size_t i = 0; i < s.stack.size();) {
    if (DropIfLost(i)) {
      top_lost = top_lost || i == 0;
      continue;
    }
    if (s.stack[i].view == view) own = i;
    ++i;
  }
  if (s.stack.empty()) {
    s.stack.push_back(Node{order == 0 ? 1 : order, false, component, view, s.next_serial++});
    Refresh();
    return;
  }
  int32_t wanted = order != 0 ? order : s.stack.front().order + 1;
  if (own < s.stack.size()) {
    int32_t current = s.stack[own].order;
    // A view in the top group that asks for an automatic order stays put and does not climb by one
    // on each call.
    if (current == wanted || (order == 0 && current == s.stack.front().order)) {
      eng::log::Info("Ordered Views: the view is listed already, with order " +
                     std::to_string(current));
      if (top_lost) Refresh();
      return;
    }
    // Erased first, so that the nested call finds no entry of its own and inserts the view afresh.
    s.stack.erase(s.stack.begin() + ptrdiff_t(own));
    AddView(view, order);
    return;
  }
  // Goes ahead of equal orders: adding 5 to 7, 5, 3 gives 7, new 5, old 5, 3.
  auto at = std::find_if(s.stack.begin(), s.stack.end(),
                         [wanted](const Node& n) { return n.order <= wanted; });
  bool on_top = at == s.stack.begin();
  uint64_t serial = s.next_serial++;
  s.stack.insert(at, Node{wanted, false, component, view, serial});
  if (on_top) {
    Refresh();
    return;
  }
  if (top_lost) Refresh();
  // Handlers run by Refresh may have emptied the stack, and front() needs an entry.
  if (s.stack.empty()) return;
  const Node& top = s.stack.front();
  eng::log::Warning(
      "Ordered Views: You added new View with low order and call hide.\nYour order: " +
      std::to_string(wanted) + " < top order: " + std::to_string(top.order) + " of " +
      TypeName(top));
  if (!Tell(serial, false, true)) Erase(serial);
}

void OrderedViewsManager::RemoveView(IOrderedView* view) {
  if (!view) {
    eng::log::Error("Ordered Views: You trying remove is NULL view");
    return;
  }
  State& s = S();
  if (s.stack.empty()) return;
  Touch();
  // Comparing serials shows whether the front entry changed; removing a lower one leaves the shown
  // group as it is.
  uint64_t top_before = s.stack.front().serial;
  for (size_t i = 0; i < s.stack.size();) {
    if (DropIfLost(i)) continue;
    if (s.stack[i].view == view) {
      s.stack.erase(s.stack.begin() + ptrdiff_t(i));
      break;
    }
    ++i;
  }
  if (s.stack.empty() || s.stack.front().serial != top_before) Refresh();
}

}  // namespace Tesk
