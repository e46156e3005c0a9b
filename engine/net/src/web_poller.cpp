#include "web_poller.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/net/web_request.h"

namespace eng {

WebPoller& WebPoller::Get() { return ProcessState::Get<WebPoller>(); }

WebPoller::WebPoller() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  if (!(curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS))
    log::Warning("web requests: this libcurl resolves names synchronously, which stalls frames");
  multi_ = curl_multi_init();
  flying_.reserve(16);
}

// After the engine's shutdown, which failed the transfers: lets go of any started since
// without touching the requests' state.
WebPoller::~WebPoller() {
  for (Flight& flight : flying_) curl_multi_remove_handle(multi_, flight.easy);
  flying_.clear();
  curl_multi_cleanup(multi_);
}

bool WebPoller::Add(std::shared_ptr<WebRequest> request, CURL* easy) {
  if (!multi_ || curl_multi_add_handle(multi_, easy) != CURLM_OK) return false;
  if (!joined_) {
    Engine::AddSystem(this);
    joined_ = true;
  }
  flying_.push_back({easy, std::move(request)});
  return true;
}

void WebPoller::Remove(CURL* easy) {
  for (size_t i = 0; i < flying_.size(); ++i) {
    if (flying_[i].easy != easy) continue;
    curl_multi_remove_handle(multi_, easy);
    std::shared_ptr<WebRequest> request = std::move(flying_[i].request);
    flying_[i] = std::move(flying_.back());
    flying_.pop_back();
    return;  // `request` may end its life here, after the table is consistent
  }
}

void WebPoller::Poll() {
  if (flying_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    CURLcode result = message->data.result;
    for (Flight& flight : flying_) {
      if (flight.easy != easy) continue;
      std::shared_ptr<WebRequest> request = flight.request;
      request->Complete(result);  // removes the flight
      break;
    }
  }
}

void WebPoller::Shutdown() {
  while (!flying_.empty()) {
    std::shared_ptr<WebRequest> request = flying_.back().request;
    request->Fail("cancelled: the engine shut down");
  }
}

}  // namespace eng
