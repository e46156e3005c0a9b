#include "web_poller.h"

#include <optional>
#include <system_error>

#include "curl_library.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/net/web_request.h"

namespace eng {

namespace {

// The transfer thread's longest sleep with nothing to do; libcurl's own timers (timeouts,
// retries) and the main thread's orders wake it sooner.
constexpr int kIdleWaitMilliseconds = 1000;

// Takes the first item that `match` accepts out of `items`, whose order does not matter.
template <class T, class Match>
std::optional<T> TakeOut(std::vector<T>& items, Match match) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (!match(items[i])) continue;
    std::optional<T> taken(std::move(items[i]));
    if (i + 1 < items.size()) items[i] = std::move(items.back());
    items.pop_back();
    return taken;
  }
  return std::nullopt;
}

}  // namespace

WebPoller& WebPoller::Get() { return ProcessState::Get<WebPoller>(); }

WebPoller::WebPoller() {
  flying_.reserve(16);
  delivering_.reserve(16);
  starting_.reserve(16);
  stopping_.reserve(16);
  ended_.reserve(16);
}

// After the engine's shutdown, which failed the requests: stops the transfer thread, which
// drops what it still runs, and lets go of any request started since without touching it.
WebPoller::~WebPoller() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      quitting_ = true;
    }
    Curl()->multi_wakeup(multi_);
    thread_.join();
  }
  flying_.clear();
  starting_.clear();
  if (multi_) Curl()->multi_cleanup(multi_);
}

// With the first request, once libcurl is loaded.
bool WebPoller::StartMulti() {
  if (multi_) return true;
  if (!(Curl()->version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS))
    log::Warning("web requests: this libcurl resolves names synchronously, which stalls frames");
  multi_ = Curl()->multi_init();
  return multi_ != nullptr;
}

bool WebPoller::Add(std::shared_ptr<WebRequest> request, std::unique_ptr<WebTransfer> transfer) {
  if (!StartMulti()) return false;
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return false;
    }
  }
  if (!joined_) {
    Engine::AddSystem(this);
    joined_ = true;
  }
  flying_.push_back({transfer->id, std::move(request)});
  {
    std::lock_guard lock(mutex_);
    starting_.push_back(std::move(transfer));
  }
  Curl()->multi_wakeup(multi_);
  return true;
}

void WebPoller::Remove(const WebRequest* request) {
  std::optional<Flight> flight =
      TakeOut(flying_, [&](const Flight& f) { return f.request.get() == request; });
  if (!flight) return;
  {
    std::lock_guard lock(mutex_);
    stopping_.push_back(flight->id);
  }
  Curl()->multi_wakeup(multi_);
  // `flight` lets go of the request here, after the table is consistent
}

void WebPoller::Poll() {
  if (flying_.empty()) return;
  {
    std::lock_guard lock(mutex_);
    if (ended_.empty()) return;
    delivering_.swap(ended_);
  }
  for (WebResult& result : delivering_) {
    // A request cancelled while its transfer was ending is over already.
    std::optional<Flight> flight =
        TakeOut(flying_, [&](const Flight& f) { return f.id == result.id; });
    if (flight) flight->request->Complete(std::move(result));
  }
  delivering_.clear();
}

void WebPoller::Shutdown() {
  while (!flying_.empty()) {
    std::shared_ptr<WebRequest> request = flying_.back().request;
    request->Fail("cancelled: the engine shut down");
  }
}

void WebPoller::Run() {
  active_.reserve(16);
  taking_.reserve(16);
  dropping_.reserve(16);
  while (TakeOrders()) {
    int running = 0;
    Curl()->multi_perform(multi_, &running);
    HandOverEnded();
    Curl()->multi_poll(multi_, nullptr, 0, kIdleWaitMilliseconds, nullptr);
  }
  for (std::unique_ptr<WebTransfer>& transfer : active_)
    Curl()->multi_remove_handle(multi_, transfer->easy);
  active_.clear();
}

bool WebPoller::TakeOrders() {
  {
    std::lock_guard lock(mutex_);
    if (quitting_) return false;
    taking_.swap(starting_);
    dropping_.swap(stopping_);
  }
  for (std::unique_ptr<WebTransfer>& transfer : taking_) {
    if (Curl()->multi_add_handle(multi_, transfer->easy) == CURLM_OK) {
      active_.push_back(std::move(transfer));
      continue;
    }
    WebResult refused;
    refused.id = transfer->id;
    refused.code = CURLE_FAILED_INIT;
    refused.error = "web request: cannot start a transfer";
    std::lock_guard lock(mutex_);
    ended_.push_back(std::move(refused));
  }
  taking_.clear();
  for (uint64_t id : dropping_) {
    auto dropped = TakeOut(active_, [&](const auto& t) { return t->id == id; });
    if (dropped) Curl()->multi_remove_handle(multi_, (*dropped)->easy);
  }
  dropping_.clear();  // a transfer that ended meanwhile was handed over already
  return true;
}

void WebPoller::HandOverEnded() {
  int queued = 0;
  while (CURLMsg* message = Curl()->multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    CURLcode code = message->data.result;
    auto ended = TakeOut(active_, [&](const auto& t) { return t->easy == easy; });
    if (!ended) continue;
    Curl()->multi_remove_handle(multi_, easy);
    WebResult result = (*ended)->Finish(code);
    std::lock_guard lock(mutex_);
    ended_.push_back(std::move(result));
  }
}

}  // namespace eng
