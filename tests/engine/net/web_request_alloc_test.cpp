// Counts heap allocations, ours and libcurl's on the main thread, over steady frames with
// requests waiting. The transfer thread's own are not a frame's.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/net/web_request.h"
#include "loopback.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"

namespace {

const std::thread::id kMainThread = std::this_thread::get_id();

void CountOnMainThread() {
  if (std::this_thread::get_id() == kMainThread) ++test::g_allocations;
}
void* CountedMalloc(size_t size) {
  CountOnMainThread();
  return std::malloc(size);
}
void* CountedRealloc(void* p, size_t size) {
  CountOnMainThread();
  return std::realloc(p, size);
}
char* CountedStrdup(const char* s) {
  CountOnMainThread();
  return strdup(s);
}
void* CountedCalloc(size_t count, size_t size) {
  CountOnMainThread();
  return std::calloc(count, size);
}

// libcurl takes its allocator before anything else starts it.
const bool kCurlCounted =
    curl_global_init_mem(CURL_GLOBAL_DEFAULT, CountedMalloc, std::free, CountedRealloc,
                         CountedStrdup, CountedCalloc) == CURLE_OK;

using WebRequestAllocations = test::EngineTest;

TEST_F(WebRequestAllocations, FramesWithRequestsWaitingAllocateNothing) {
  ASSERT_TRUE(kCurlCounted);
  test::RawPort silent(true);
  std::vector<std::shared_ptr<eng::WebRequest>> requests;
  for (int i = 0; i < 10; ++i) {
    auto request = eng::WebRequest::Get(silent.Url());
    request->SetTimeouts(30, 60);
    requests.push_back(request->Send());
  }
  for (int i = 0; i < 30; ++i) {  // connect and send, so what follows is steady waiting
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(eng::WebRequests::inFlight(), 10u);
  long before = test::Allocations();
  Frames(200);
  EXPECT_EQ(test::Allocations() - before, 0);
}

}  // namespace
