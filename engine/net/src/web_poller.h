// The requests in flight. Their transfers run on one libcurl multi handle on a transfer
// thread of their own, so no frame waits on a name lookup, a connection, a handshake or the
// loading of a certificate store. What ends there is handed to the main thread at the start
// of the next frame, in the order it ended, and the requests end there.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "web_transfer.h"

namespace eng {

class WebRequest;

class WebPoller final : public EngineSystem {
 public:
  // The one poller, process state.
  static WebPoller& Get();
  WebPoller();
  ~WebPoller() override;

  // The rest runs on the main thread.

  // A number for the next transfer, never given twice.
  uint64_t NextId() { return ++last_id_; }
  // Takes `request` in flight on `transfer`, joining the frame loop on the first request
  // after each engine start; false (nothing kept) if the transfer cannot start.
  bool Add(std::shared_ptr<WebRequest> request, std::unique_ptr<WebTransfer> transfer);
  // Takes `request` out of flight and lets go of it; its transfer is dropped off the thread.
  void Remove(const WebRequest* request);
  // Ends the requests whose transfers have ended.
  void Poll();
  size_t inFlight() const { return flying_.size(); }

  // PEM certificates that the transfers made from now on trust besides the system's.
  void SetExtraCaFile(std::string path) { extra_ca_file_ = std::move(path); }
  const std::string& extraCaFile() const { return extra_ca_file_; }

  void FrameStart() override { Poll(); }
  // Engine shutdown fails whatever is still in flight.
  void Shutdown() override;

 private:
  bool StartMulti();
  struct Flight {
    uint64_t id;
    std::shared_ptr<WebRequest> request;  // keeps a request whose caller let go alive
  };
  // The transfer thread: takes the main thread's orders, runs the transfers and hands over
  // those that ended, until the poller goes.
  void Run();
  // Starts and drops the transfers the main thread asked for; false once the poller goes.
  bool TakeOrders();
  void HandOverEnded();

  // Main thread only.
  std::vector<Flight> flying_;
  std::vector<WebResult> delivering_;
  std::string extra_ca_file_;
  uint64_t last_id_ = 0;
  bool joined_ = false;

  // Shared with the transfer thread, under `mutex_`; the orders wake it.
  std::mutex mutex_;
  std::vector<std::unique_ptr<WebTransfer>> starting_;
  std::vector<uint64_t> stopping_;
  std::vector<WebResult> ended_;
  bool quitting_ = false;

  // The transfer thread's; libcurl's wakeup is the one call on the multi handle from the
  // main thread.
  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<WebTransfer>> active_, taking_;
  std::vector<uint64_t> dropping_;
  std::thread thread_;
};

}  // namespace eng
