#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "web_poller.h"

namespace eng {

// What libcurl needs while the request is on the wire.
struct WebRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  std::string status_line;  // of the last response, e.g. "HTTP/1.1 404 Not Found"
  bool over_cap = false;

  ~Transfer() {
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

namespace {

bool SameName(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// A line break or NUL would end the header early and let the rest be read as another header.
bool IsSafeHeader(std::string_view name, std::string_view value) {
  constexpr std::string_view kBreaks("\r\n\0", 3);
  return !name.empty() && name.find_first_of(kBreaks) == std::string_view::npos &&
         name.find(':') == std::string_view::npos &&
         value.find_first_of(kBreaks) == std::string_view::npos;
}

bool IsValidSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0; }

long Milliseconds(float seconds) {
  return long(std::ceil(std::min(double(seconds), 86400.0) * 1000));
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() = default;

WebRequest& WebRequest::SetHeader(std::string_view name, std::string_view value) {
  if (!IsSafeHeader(name, value)) {
    log::Warning("web request: refused a header with a line break or a bad name for " + url_);
    return *this;
  }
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

std::shared_ptr<WebRequest> WebRequest::Send() {
  std::shared_ptr<WebRequest> self = shared_from_this();
  if (state_ != State::Created) {
    log::Warning("web request sent twice: " + url_);
    return self;
  }
  state_ = State::Sending;
  if (Application::offline()) {
    Fail("offline: network requests are switched off");
    return self;
  }
  auto transfer = std::make_unique<Transfer>();
  CURL* easy = transfer->easy = curl_easy_init();
  if (!easy) {
    Fail("web request: cannot start a transfer");
    return self;
  }
  for (auto& [name, value] : headers_)
    transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());

  bool secure = url_.size() >= 6 && SameName(std::string_view(url_).substr(0, 6), "https:");
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect never leaves TLS once the request started on it.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(kMaxRedirects));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(connect_seconds_));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(total_seconds_));
  if (max_body_bytes_ > 0)  // 0 would mean no limit to libcurl; OnBody enforces it anyway
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(max_body_bytes_));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A cancel must not wait for a name lookup still running on its thread.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);

  transfer_ = std::move(transfer);
  if (!WebPoller::Get().Add(self, easy)) Fail("web request: cannot start a transfer");
  return self;
}

void WebRequest::Cancel() {
  if (!isDone()) Fail("cancelled");
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  size_t bytes = size * count;
  if (request->text_.size() + bytes > request->max_body_bytes_) {
    request->transfer_->over_cap = true;
    return 0;  // stops the transfer
  }
  request->text_.append(data, bytes);
  return bytes;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
      line.remove_suffix(1);
    request->transfer_->status_line = line;
    request->text_.clear();  // a body belongs to the response that carried it
  }
  return size * count;
}

void WebRequest::Complete(int curl_code) {
  auto code = CURLcode(curl_code);
  curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &response_code_);
  if (transfer_->over_cap || code == CURLE_FILESIZE_EXCEEDED)
    return Fail("the body is over the limit of " + std::to_string(max_body_bytes_) + " bytes");
  if (code != CURLE_OK)
    return Fail(transfer_->error[0] ? transfer_->error : curl_easy_strerror(code));
  if (response_code_ >= 400) {
    std::string& status = transfer_->status_line;
    return End(status.empty() ? "HTTP " + std::to_string(response_code_) : status);
  }
  End({});
}

void WebRequest::Fail(std::string error) {
  text_.clear();
  End(std::move(error));
}

void WebRequest::End(std::string error) {
  std::shared_ptr<WebRequest> keep = shared_from_this();  // the poller may hold the last reference
  if (transfer_) {
    WebPoller::Get().Remove(transfer_->easy);
    transfer_.reset();
  }
  error_ = std::move(error);
  state_ = State::Done;
}

namespace WebRequests {
void Poll() { WebPoller::Get().Poll(); }
size_t inFlight() { return WebPoller::Get().inFlight(); }
}  // namespace WebRequests

}  // namespace eng
