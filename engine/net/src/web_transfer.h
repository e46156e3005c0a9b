// One request on the wire: libcurl's easy handle, the request's headers, and what the answer
// brings. The main thread makes it at Send; from then on only the transfer thread touches
// it, and what it ended with goes back to the main thread as a WebResult.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

// How a transfer ended, as plain data for the main thread.
struct WebResult {
  uint64_t id = 0;  // of the transfer
  CURLcode code = CURLE_OK;
  long response_code = 0;  // the last HTTP status, 0 when none arrived
  bool over_cap = false;   // the body grew past the request's limit
  std::string body;
  std::string status_line;  // of the last response, e.g. "HTTP/1.1 404 Not Found"
  std::string error;        // libcurl's own words for a failure, when it had any
};

struct WebTransfer {
  WebTransfer(uint64_t id, size_t max_body_bytes, std::string extra_ca_file);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Points libcurl's callbacks at this transfer.
  void Attach();
  // What the transfer ended with, libcurl's result being `code`; takes the body.
  WebResult Finish(CURLcode code);

  const uint64_t id;
  const size_t max_body_bytes;
  // PEM certificates trusted in addition to the system's; empty for none.
  const std::string extra_ca_file;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  std::string body;
  std::string status_line;
  bool over_cap = false;
  bool extra_ca_unreadable = false;
};

}  // namespace eng
