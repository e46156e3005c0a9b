// The requests in flight on one libcurl multi handle, advanced at the start of every frame.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

class WebRequest;

class WebPoller final : public EngineSystem {
 public:
  // The one poller, process state.
  static WebPoller& Get();
  WebPoller();
  ~WebPoller() override;

  // Takes `request` in flight on `easy`, joining the frame loop on the first request after each
  // engine start; false (nothing kept) if libcurl refuses it.
  bool Add(std::shared_ptr<WebRequest> request, CURL* easy);
  // Takes `easy` out of flight and lets go of its request.
  void Remove(CURL* easy);
  void Poll();
  size_t inFlight() const { return flying_.size(); }

  void FrameStart() override { Poll(); }
  // Engine shutdown fails whatever is still in flight.
  void Shutdown() override;

 private:
  struct Flight {
    CURL* easy;
    std::shared_ptr<WebRequest> request;  // keeps a request whose caller let go alive
  };
  CURLM* multi_ = nullptr;
  std::vector<Flight> flying_;
  bool joined_ = false;
};

}  // namespace eng
