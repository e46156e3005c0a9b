// libcurl, loaded when the first web request is sent rather than with the program: it brings
// some thirty libraries of its own (TLS, Kerberos, LDAP, IDN, ...) whose loading is a good part
// of a start, and most runs (offline, headless, the tests) send nothing.
#pragma once

#include <curl/curl.h>

#include <string>

namespace eng {

// The libcurl calls the web requests make, each named as in libcurl without its prefix.
struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  curl_version_info_data* (*version_info)(CURLversion version);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM* multi);
  CURLMcode (*multi_wakeup)(CURLM* multi);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned extra_count, int timeout_ms,
                          int* ready);
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL* easy);
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
  const char* (*easy_strerror)(CURLcode code);
  curl_slist* (*slist_append)(curl_slist* list, const char* line);
  void (*slist_free_all)(curl_slist* list);
};

// The library, loaded and started (curl_global_init) on the first call from any thread; null
// when it cannot be, with the reason in `why` (the same on every call).
const CurlLibrary* Curl(std::string* why = nullptr);

}  // namespace eng
