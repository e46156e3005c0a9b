// Asynchronous HTTP and HTTPS GET requests: sent from the main thread, carried on a transfer
// thread, ended on the main thread at the start of a frame.
//
//   auto request = eng::WebRequest::Get(url);
//   request->SetHeader("User-Agent", "...");
//   co_await request->Send();          // inside a routine; or poll isDone()
//   if (request->error().empty()) Use(request->text());
//
// A request ends in exactly one of: a body (error() empty), or an error text: a transport
// failure, an HTTP status of 400 or more (the status line, e.g. "HTTP/1.1 404 Not Found"), a
// body over the size cap, a timeout, too many redirects, a cancel, or --offline. TLS peers
// and host names are always verified. A sent request stays alive until it ends, whether or not
// the caller keeps its pointer. The frame never waits on the network: name lookups,
// connections, handshakes and the certificate store all happen on the transfer thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace eng {

class WebPoller;
struct WebResult;

class WebRequest final : public IEnumerator, public std::enable_shared_from_this<WebRequest> {
 public:
  static constexpr float kDefaultConnectSeconds = 10;
  static constexpr float kDefaultTotalSeconds = 30;
  static constexpr size_t kDefaultMaxBodyBytes = size_t(8) << 20;
  static constexpr int kMaxRedirects = 5;

  // A GET request for an http or https address; nothing is sent before Send.
  static std::shared_ptr<WebRequest> Get(std::string url);
  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Settings take effect at Send. A header name or value holding a line break is refused.
  WebRequest& SetHeader(std::string_view name, std::string_view value);
  // Seconds to establish the connection and for the whole exchange; each must be > 0.
  WebRequest& SetTimeouts(float connect_seconds, float total_seconds);
  // The largest body accepted, in bytes; a longer one fails the request.
  WebRequest& SetMaxBodyBytes(size_t bytes);

  // Starts the request (once); under --offline it fails at once. Returns the request, to await.
  std::shared_ptr<WebRequest> Send();
  // Ends the request with the error "cancelled" unless it has already ended.
  void Cancel();

  bool isDone() const { return state_ == State::Done; }
  // Empty on success, else why the request failed.
  const std::string& error() const { return error_; }
  // The body: the answer on success; after an HTTP error status, that response's body.
  const std::string& text() const { return text_; }
  // The last HTTP status received, 0 when none arrived.
  long responseCode() const { return response_code_; }
  const std::string& url() const { return url_; }

  // Waiting in a routine: runs until the request has ended.
  bool MoveNext() override { return !isDone(); }

 private:
  friend class WebPoller;
  enum class State { Created, Sending, Done };

  explicit WebRequest(std::string url);
  // Called by the poller, on the main thread, with what the transfer ended with.
  void Complete(WebResult&& result);
  // Ends the request with `error` and no body, dropping any transfer in progress.
  void Fail(std::string error);
  void End(std::string error);

  std::string url_;
  std::vector<std::pair<std::string, std::string>> headers_;
  float connect_seconds_ = kDefaultConnectSeconds;
  float total_seconds_ = kDefaultTotalSeconds;
  size_t max_body_bytes_ = kDefaultMaxBodyBytes;
  State state_ = State::Created;
  std::string error_;
  std::string text_;
  long response_code_ = 0;
  bool in_flight_ = false;  // the poller holds it
};

namespace WebRequests {
// Ends the requests whose transfers have ended; the frame loop calls it at the start of each
// frame.
void Poll();
size_t inFlight();
// A PEM file of certificates that requests sent from now on trust in addition to the system's
// (empty: none). Read on the transfer thread at each handshake; a file that cannot be read
// fails those requests. Kept until the engine shuts down.
void SetExtraCaFile(std::string pem_path);
}  // namespace WebRequests

}  // namespace eng
