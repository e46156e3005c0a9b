#include "web_transfer.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <string_view>
#include <utility>

#include "curl_library.h"

namespace eng {

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<WebTransfer*>(self);
  size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->max_body_bytes) {
    transfer->over_cap = true;
    return 0;  // stops the transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<WebTransfer*>(self);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
      line.remove_suffix(1);
    transfer->status_line = line;
    transfer->body.clear();  // a body belongs to the response that carried it
  }
  return size * count;
}

// Before each handshake, once libcurl has loaded the system's store into the context: adds
// the extra certificates to it. Runs on the transfer thread, so the file is read there.
CURLcode OnSslContext(CURL*, void* ssl_context, void* self) {
  auto* transfer = static_cast<WebTransfer*>(self);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_context));
  if (store && X509_STORE_load_file(store, transfer->extra_ca_file.c_str()) == 1) return CURLE_OK;
  transfer->extra_ca_unreadable = true;
  return CURLE_SSL_CACERT_BADFILE;
}

}  // namespace

WebTransfer::WebTransfer(uint64_t id, size_t max_body_bytes, std::string extra_ca_file)
    : id(id),
      max_body_bytes(max_body_bytes),
      extra_ca_file(std::move(extra_ca_file)),
      easy(Curl()->easy_init()) {}

WebTransfer::~WebTransfer() {
  Curl()->easy_cleanup(easy);
  Curl()->slist_free_all(headers);
}

void WebTransfer::Attach() {
  Curl()->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  Curl()->easy_setopt(easy, CURLOPT_WRITEDATA, this);
  Curl()->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  Curl()->easy_setopt(easy, CURLOPT_HEADERDATA, this);
  Curl()->easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
  if (!extra_ca_file.empty()) {
    Curl()->easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
    Curl()->easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
    // The store gains certificates of its own, so it must not be one shared with others.
    Curl()->easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  }
}

WebResult WebTransfer::Finish(CURLcode code) {
  WebResult result;
  result.id = id;
  result.code = code;
  Curl()->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.response_code);
  result.over_cap = over_cap;
  result.body = std::move(body);
  result.status_line = std::move(status_line);
  result.error = extra_ca_unreadable ? "cannot read the extra CA file " + extra_ca_file : error;
  return result;
}

}  // namespace eng
