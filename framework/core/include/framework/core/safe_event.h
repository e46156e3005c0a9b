// The framework's multicast event: handlers subscribe at most once and are called in
// subscription order; a handler that throws is logged and cannot stop the others.
#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/core/catched_exception.h"
#include "framework/core/delegate.h"

namespace Tesk {

template <class Sig>
class SafeEvent {
  static_assert(!std::is_same_v<Sig, Sig>, "Supported Delegate types only.");
};

template <class R, class... A>
class SafeEvent<R(A...)> {
 public:
  using Handler = Delegate<R(A...)>;

  SafeEvent() = default;
  SafeEvent(Handler handler) { Add(std::move(handler)); }
  SafeEvent(const SafeEvent&) = delete;
  SafeEvent& operator=(const SafeEvent&) = delete;

  // Appends `handler` unless it is absent or an equal one is already subscribed.
  void Add(Handler handler) {
    if (!handler || FindLive(handler) != entries_.end()) return;
    entries_.push_back({std::move(handler)});
  }
  // Removes the first equal handler, if any.
  void Remove(const Handler& handler) {
    auto it = FindLive(handler);
    if (it == entries_.end()) return;
    if (walks_ > 0)
      it->state = kRemoved;
    else
      entries_.erase(it);
  }
  SafeEvent& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  SafeEvent& operator-=(const Handler& handler) {
    Remove(handler);
    return *this;
  }

  explicit operator bool() const { return std::any_of(entries_.begin(), entries_.end(), IsLive); }
  int Count() const { return int(std::count_if(entries_.begin(), entries_.end(), IsLive)); }
  void Clear() {
    if (walks_ == 0) return entries_.clear();
    for (Entry& entry : entries_)
      if (IsLive(entry)) entry.state = kRemoved;
  }

  // Calls every handler in order; one that throws is logged and unsubscribed. Handlers
  // may subscribe and unsubscribe while it runs: one added is reached in this walk unless
  // it was added by the last handler.
  void Invoke(A... args) {
    Walk walk(*this);
    for (auto it = entries_.begin(); it != entries_.end();) {
      auto next = std::next(it);
      if (IsLive(*it) && !Call(it->handler, args...)) it->state = kRemoved;
      it = next;
    }
  }

  // Calls every handler once and unsubscribes them all, keeping only the handlers
  // subscribed while it runs. Nothing is unsubscribed for throwing.
  void InvokeAndClear(A... args) {
    if (!*this) return;
    Walk walk(*this);
    const uint64_t pass = ++passes_;
    // Taken out of the event: the handlers see an empty event to subscribe to anew.
    for (Entry& entry : entries_)
      if (IsLive(entry)) entry.state = pass;
    for (Entry& entry : entries_)
      if (entry.state == pass) Call(entry.handler, args...);
    for (Entry& entry : entries_)
      if (entry.state == pass) entry.state = kRemoved;
  }

  std::list<Handler> CopyToList() const {
    std::list<Handler> copy;
    for (const Entry& entry : entries_)
      if (IsLive(entry)) copy.push_back(entry.handler);
    return copy;
  }
  std::vector<Handler> GetInvocationList() const {
    std::vector<Handler> copy;
    for (const Entry& entry : entries_)
      if (IsLive(entry)) copy.push_back(entry.handler);
    return copy;
  }

 private:
  // An entry is live, removed, or taken out by the InvokeAndClear pass of that number.
  // Entries leave the list only when no walk is running, so a walk's place stays valid
  // whatever its handlers do to the event.
  static constexpr uint64_t kLive = 0;
  static constexpr uint64_t kRemoved = UINT64_MAX;
  struct Entry {
    Handler handler;
    uint64_t state = kLive;
  };

  struct Walk {
    explicit Walk(SafeEvent& e) : event(e) { ++event.walks_; }
    ~Walk() {
      if (--event.walks_ == 0)
        std::erase_if(event.entries_, [](const Entry& entry) { return entry.state == kRemoved; });
    }
    SafeEvent& event;
  };

  static bool IsLive(const Entry& entry) { return entry.state == kLive; }

  typename std::list<Entry>::iterator FindLive(const Handler& handler) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
      return IsLive(entry) && entry.handler == handler;
    });
  }

  // False when the handler is absent or threw.
  static bool Call(const Handler& handler, A&... args) {
    if (!handler) return false;
    try {
      handler(args...);
      return true;
    } catch (...) {
      CatchedException::Log("SafeEvent");
      return false;
    }
  }

  std::list<Entry> entries_;
  int walks_ = 0;
  uint64_t passes_ = 0;
};

// An event that is absent until its first subscription, as the modules' states hold them:
// raising an absent event does nothing, and the event stays once made, even when empty.
template <class Sig>
class SafeEventRef;

template <class R, class... A>
class SafeEventRef<R(A...)> {
 public:
  using Event = SafeEvent<R(A...)>;
  using Handler = typename Event::Handler;

  SafeEventRef& operator+=(Handler handler) {
    if (!handler) return *this;
    if (!event_) event_ = std::make_unique<Event>();
    *event_ += std::move(handler);
    return *this;
  }
  SafeEventRef& operator-=(const Handler& handler) {
    if (event_) *event_ -= handler;
    return *this;
  }

  bool exists() const { return event_ != nullptr; }
  // True when the event exists and holds a handler.
  explicit operator bool() const { return event_ && *event_; }
  int Count() const { return event_ ? event_->Count() : 0; }
  Event* get() const { return event_.get(); }

  void Invoke(A... args) {
    if (event_) event_->Invoke(args...);
  }
  void InvokeAndClear(A... args) {
    if (event_) event_->InvokeAndClear(args...);
  }

 private:
  std::unique_ptr<Event> event_;
};

}  // namespace Tesk
