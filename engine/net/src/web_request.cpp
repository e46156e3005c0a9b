/*
 * Holds a request's settings and carries it from Send to its end. Send checks that a transfer can
 * be made, sets up a libcurl handle and passes it to the poller, which later calls Complete on the
 * main thread. Success, failure and cancellation all finish in End, which takes the request out of
 * flight and marks it done. The state only moves forward, so a request object serves for one
 * exchange.
 */
#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "curl_library.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "web_poller.h"
#include "web_transfer.h"

namespace eng {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  // tolower is undefined for negative values, which a plain char above 127 can be, hence the cast.
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// A line break or NUL would end the header early and let the rest be read as another header.
bool IsSafeHeader(std::string_view name, std::string_view value) {
  // The length is given because the NUL would otherwise end the literal at two characters.
  constexpr std::string_view kBreaks("\r\n\0", 3);
  return !name.empty() && name.find_first_of(kBreaks) == std::string_view::npos &&
         name.find(':') == std::string_view::npos &&
         value.find_first_of(kBreaks) == std::string_view::npos;
}

bool IsValidSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0; }

// Rounds up so that a tiny timeout does not become 0, which libcurl takes as its default connect
// timeout or as no total limit: 0.0004 s is 0.4 ms and becomes 1. The cap of one day, 86400000 ms,
// fits a 32-bit long.
long Milliseconds(float seconds) {
  return long(std::ceil(std::min(double(seconds), 86400.0) * 1000));
}

// The extra certificates go into an OpenSSL store; another TLS library has none to offer.
bool TlsIsOpenSsl() {
  const char* tls = Curl()->version_info(CURLVERSION_NOW)->ssl_version;
  return tls && std::string_view(tls).starts_with("OpenSSL");
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  // make_shared cannot reach the private constructor. The shared_ptr is required, since Send and
  // End call shared_from_this.
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() = default;

WebRequest& WebRequest::SetHeader(std::string_view name, std::string_view value) {
  if (!IsSafeHeader(name, value)) {
    log::Warning("web request: refused a header with a line break or a bad name for " + url_);
    return *this;
  }
  // Names match without regard to case, so a second "user-agent" replaces the value of
  // "User-Agent" and keeps the first spelling.
  auto same = std::ranges::find_if(headers_, [&](auto& h) { return SameName(h.first, name); });
  if (same != headers_.end())
    same->second = value;
  else
    headers_.emplace_back(name, value);
  return *this;
}

WebRequest& WebRequest::SetTimeouts(float connect_seconds, float total_seconds) {
  if (!IsValidSeconds(connect_seconds) || !IsValidSeconds(total_seconds)) {
    log::Warning("web request: timeouts must be positive seconds; keeping the current ones");
    return *this;
  }
  connect_seconds_ = connect_seconds;
  total_seconds_ = total_seconds;
  return *this;
}

WebRequest& WebRequest::SetMaxBodyBytes(size_t bytes) {
  max_body_bytes_ = bytes;
  return *this;
}

// The failures before Add happen while in_flight_ is still false, so End does not ask the poller
// to remove anything. They are reported through error(), and the returned request is already done,
// so awaiting it ends at once.
std::shared_ptr<WebRequest> WebRequest::Send() {
  std::shared_ptr<WebRequest> self = shared_from_this();
  if (state_ != State::Created) {
    log::Warning("web request sent twice: " + url_);
    return self;
  }
  state_ = State::Sending;
  // Tested before the first Curl call, so an offline run does not load libcurl here.
  if (Application::offline()) {
    Fail("offline: network requests are switched off");
    return self;
  }
  if (std::string why; !Curl(&why)) {
    Fail("web request: cannot load libcurl: " + why);
    return self;
  }
  WebPoller& poller = WebPoller::Get();
  if (!poller.extraCaFile().empty() && !TlsIsOpenSsl()) {
    Fail("web request: an extra CA file needs libcurl built with OpenSSL");
    return self;
  }
  auto transfer =
      std::make_unique<WebTransfer>(poller.NextId(), max_body_bytes_, poller.extraCaFile());
  CURL* easy = transfer->easy;
  if (!easy) {
    Fail("web request: cannot start a transfer");
    return self;
  }
  // libcurl keeps a pointer to this list instead of copying it, so the list belongs to the
  // transfer and travels with the handle.
  for (auto& [name, value] : headers_)
    transfer->headers = Curl()->slist_append(transfer->headers, (name + ": " + value).c_str());

  bool secure = url_.size() >= 6 && SameName(std::string_view(url_).substr(0, 6), "https:");
  Curl()->easy_setopt(easy, CURLOPT_URL, url_.c_str());
  Curl()->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // Without this list libcurl would also accept its other schemes, such as file.
  Curl()->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect never leaves TLS once the request started on it.
  Curl()->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  Curl()->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  // easy_setopt is variadic and converts nothing, so each number must be passed as exactly the
  // type the option reads: long here, curl_off_t for the size limit.
  Curl()->easy_setopt(easy, CURLOPT_MAXREDIRS, long(kMaxRedirects));
  Curl()->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl()->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl()->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(connect_seconds_));
  Curl()->easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(total_seconds_));
  if (max_body_bytes_ > 0)  // 0 would mean no limit to libcurl; the body callback enforces it
    Curl()->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(max_body_bytes_));
  Curl()->easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  // Keeps libcurl from using signals for its timeouts, which does not suit a program with several
  // threads.
  Curl()->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A cancel must not wait for a name lookup still running on its thread.
  Curl()->easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  transfer->Attach();

  // From here the handle belongs to the transfer thread, so every option must be set before this
  // call.
  if (!poller.Add(self, std::move(transfer))) {
    Fail("web request: cannot start a transfer");
    return self;
  }
  in_flight_ = true;
  return self;
}

// Cancelling before Send also ends the request, and a later Send then only logs a warning.
void WebRequest::Cancel() {
  if (!isDone()) Fail("cancelled");
}

void WebRequest::Complete(WebResult&& result) {
  // Stored before the checks, so the status stays readable when the body is refused.
  response_code_ = result.response_code;
  // The cap comes first, so an oversized body gets this message whatever code the transfer ended
  // with.
  if (result.over_cap || result.code == CURLE_FILESIZE_EXCEEDED)
    return Fail("the body is over the limit of " + std::to_string(max_body_bytes_) + " bytes");
  if (result.code != CURLE_OK)
    return Fail(!result.error.empty() ? std::move(result.error)
                                      : std::string(Curl()->easy_strerror(result.code)));
  text_ = std::move(result.body);
  // Ends through End and not Fail, which would clear the error page just stored in text_. With no
  // status line, a 404 reads "HTTP 404".
  if (response_code_ >= 400) {
    std::string& status = result.status_line;
    return End(status.empty() ? "HTTP " + std::to_string(response_code_) : std::move(status));
  }
  End({});
}

void WebRequest::Fail(std::string error) {
  text_.clear();
  End(std::move(error));
}

// Remove drops the poller's reference, so without `keep` the writes below could touch a destroyed
// object. After Complete the poller has already taken the flight out, and Remove finds nothing.
// WebPoller::Shutdown relies on this removal to empty its table and leave its loop.
void WebRequest::End(std::string error) {
  std::shared_ptr<WebRequest> keep = shared_from_this();  // the poller may hold the last reference
  if (in_flight_) {
    in_flight_ = false;
    WebPoller::Get().Remove(this);
  }
  error_ = std::move(error);
  state_ = State::Done;
}

namespace WebRequests {
void Poll() { WebPoller::Get().Poll(); }
size_t inFlight() { return WebPoller::Get().inFlight(); }
void SetExtraCaFile(std::string pem_path) { WebPoller::Get().SetExtraCaFile(std::move(pem_path)); }
}  // namespace WebRequests

}  // namespace eng
