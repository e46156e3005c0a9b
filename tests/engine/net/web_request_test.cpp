/*
 * Runs web requests against loopback servers and checks how they end: with a body, an HTTP or
 * transport error, a cancel, a shutdown or an offline refusal. Transfers run beside the game loop
 * and the tests see their results by running frames, so most of them send, run frames until
 * isDone, then read error and text. Several tests also time single frames, to show that no network
 * work holds up the loop. The derived fixtures start the engine offline, one of them with a script
 * that switches the network by frame number.
 */
#include "engine/net/web_request.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/json_record.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "loopback.h"
#include "support/engine_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using eng::WebRequest;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Starts a fresh HTTP server for each test, after the engine is up. The routes are added before
// Start, since from then on another thread serves them.
class WebRequestTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    // Echoes two headers around a bar, so an absent X-Evil shows as nothing after the bar.
    server_.routes().Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("X-Test") + "|" + req.get_header_value("X-Evil"),
                      "text/plain");
    });
    server_.routes().Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content("fine", "text/plain");
    });
    server_.routes().Get(
        "/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    server_.routes().Get("/loop", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/loop");
    });
    server_.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server_.routes().Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"why\":\"broken\"}", "application/json");
    });
    server_.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
    // A chunked reply announces no length, so a size limit can act only on the bytes as they
    // arrive; /big sends the same 4096 bytes with its length declared.
    server_.routes().Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        // The offset counts bytes already sent: eight writes of 512 reach 4096, and the ninth call
        // ends the body.
        if (offset >= 4096) {
          sink.done();
          return true;
        }
        return sink.write(std::string(512, 'x').data(), 512);
      });
    });
    server_.routes().Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
      // The explicit length of 11 is needed because the body begins with a NUL, where a plain C
      // string would end.
      res.set_content(std::string("\x00\xff{\"data\":[", 11), "application/json");
    });
    server_.Start();
  }

  // Runs frames until the request ends, for 5 s at least; whether it ended.
  bool Await(const std::shared_ptr<WebRequest>& request) {
    return FramesUntil([&] { return request->isDone(); }, 5000, test::LetThreadsRun);
  }

  test::LoopbackServer server_;
  // Raised on the server's threads and read by the test, hence atomic.
  std::atomic<int> hits_ = 0;
};

TEST_F(WebRequestTest, GetsABodyWithTheHeadersItWasGiven) {
  auto request = WebRequest::Get(server_.Url("/echo"));
  // Header names compare without regard to case, so the second call overwrites the first and the
  // echo shows only "second".
  request->SetHeader("X-Test", "first").SetHeader("x-test", "second");  // same name replaces
  // The line break in the value would end this header and begin another on the wire, so the whole
  // header is dropped with one warning.
  request->SetHeader("X-Safe", "a\r\nX-Evil: injected");                // refused
  request->Send();
  // Still pending straight after Send; the result arrives through later frames.
  EXPECT_FALSE(request->isDone());
  ASSERT_TRUE(Await(request));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "second|");
  EXPECT_EQ(Logged(eng::log::Level::Warning, "refused a header"), 1);
  EXPECT_EQ(eng::WebRequests::inFlight(), 0u);
}

TEST_F(WebRequestTest, FollowsAShortRedirect) {
  auto request = WebRequest::Get(server_.Url("/hop"))->Send();
  ASSERT_TRUE(Await(request));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), "fine");
}

TEST_F(WebRequestTest, AnHttpErrorStatusIsAnErrorNamingTheStatusLine) {
  struct Case {
    const char* path;
    long code;
    const char* error;
  };
  const Case cases[] = {{"/missing", 404, "HTTP/1.1 404 Not Found"},
                        {"/fail", 500, "HTTP/1.1 500 Internal Server Error"}};
  for (const Case& c : cases) {
    auto request = WebRequest::Get(server_.Url(c.path))->Send();
    ASSERT_TRUE(Await(request)) << c.path;
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->responseCode(), c.code);
  }
}

TEST_F(WebRequestTest, TransportFailuresEndWithAnErrorAndNoBody) {
  // The first port is bound but not listening, so connecting fails at once. The second listens, so
  // connecting works, but nothing ever answers and only the timeout ends the request.
  test::RawPort refusing(false), silent(true);
  struct Case {
    std::string url;
    const char* error;  // a part of the expected error text
  };
  const Case cases[] = {
      {refusing.Url(), "Couldn't connect"},
      {silent.Url(), "timed out"},
      {server_.Url("/big"), "over the limit of 1024 bytes"},
      {server_.Url("/big-chunked"), "over the limit of 1024 bytes"},
      {server_.Url("/loop"), "redirects"},
      {"file:///etc/hostname", "not supported"},
      {server_.Url("/to-file"), "not supported"},  // a server cannot send us to local files
      {"http://", "URL"},
  };
  for (const Case& c : cases) {
    auto request = WebRequest::Get(c.url);
    // The second timeout covers the whole request and ends the silent case after 0.3 s. The limit
    // of 1024 bytes is a quarter of what both big routes send.
    request->SetTimeouts(1, 0.3f).SetMaxBodyBytes(1024).Send();
    ASSERT_TRUE(Await(request)) << c.url;
    EXPECT_NE(request->error().find(c.error), std::string::npos)
        << c.url << " -> " << request->error();
    // A failed request shows no partial body, even when some bytes had arrived before the limit
    // was hit.
    EXPECT_EQ(request->text(), "") << c.url;
  }
  EXPECT_EQ(eng::WebRequests::inFlight(), 0u);
}

TEST_F(WebRequestTest, TheFrameNeverWaitsForTheNetwork) {
  test::RawPort silent(true);
  auto request = WebRequest::Get(silent.Url());
  request->SetTimeouts(1, 0.5f).Send();
  double slowest = 0;
  auto start = Clock::now();
  // The 5 s bound turns a request that never ends into a failed expectation instead of an endless
  // loop.
  while (!request->isDone() && SecondsSince(start) < 5) {
    auto frame = Clock::now();
    Frames(1);
    slowest = std::max(slowest, SecondsSince(frame));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(request->isDone());
  // A little under the 0.5 s that was set, to leave room for timer rounding.
  EXPECT_GE(SecondsSince(start), 0.45);  // the total timeout, not sooner
  // A frame that blocked on the transfer would take up to 0.5 s, ten times this limit.
  EXPECT_LT(slowest, 0.05);
}

TEST_F(WebRequestTest, TheCertificateOfATlsServerIsVerified) {
  test::LoopbackServer tls(test::SelfSignedTlsServer());
  tls.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  tls.Start();
  auto request = WebRequest::Get(tls.Url("/ok", "https"))->Send();
  ASSERT_TRUE(Await(request));
  // With no extra CA file set here, nothing vouches for the self-signed certificate, so the
  // handshake fails and the body is never delivered.
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
  EXPECT_EQ(request->text(), "");
}

// A handshake loads the system's certificate store and does the key exchange: neither may
// hold a frame. The server is trusted through an extra CA file, so the handshake completes.
TEST_F(WebRequestTest, NoFrameWaitsOnATlsHandshake) {
  test::TestCertificate certificate;
  const std::string pem = dataDir() + "/test-ca.pem";
  ASSERT_TRUE(certificate.WritePem(pem));
  eng::WebRequests::SetExtraCaFile(pem);
  test::LoopbackServer tls(certificate.Server());
  tls.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  tls.Start();
  for (int i = 0; i < 2; ++i) {  // the second on a connection of its own, with a fresh store
    auto request = WebRequest::Get(tls.Url("/ok", "https"));
    request->SetHeader("Connection", "close").Send();
    double slowest = 0;
    auto start = Clock::now();
    while (!request->isDone() && SecondsSince(start) < 5) {
      auto frame = Clock::now();
      Frames(1);
      slowest = std::max(slowest, SecondsSince(frame));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "secret");
    // Tighter than the 0.05 s allowed for the silent port, because a whole loopback handshake may
    // be short enough to pass unnoticed under that.
    EXPECT_LT(slowest, 0.01) << "the request took " << SecondsSince(start) << " s";
  }
}

// Trusting an extra CA file adds to the system's store and replaces nothing: a server with
// another certificate stays untrusted, and a file that cannot be read fails the request.
TEST_F(WebRequestTest, AnExtraCaFileTrustsOnlyItsOwnCertificates) {
  // Both certificates carry the same name and address but have different keys, so a match by name
  // alone must not be enough.
  test::TestCertificate trusted, other;
  const std::string pem = dataDir() + "/test-ca.pem";
  ASSERT_TRUE(trusted.WritePem(pem));
  test::LoopbackServer tls(other.Server());
  tls.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  tls.Start();
  struct Case {
    std::string file;
    const char* error;  // a part of the expected error text
  };
  // The first file is readable but holds the wrong certificate. The second does not exist, which
  // must fail the request rather than fall back to the system's store.
  const Case cases[] = {{pem, "certificate"},
                        {dataDir() + "/missing.pem", "cannot read the extra CA file"}};
  for (const Case& c : cases) {
    eng::WebRequests::SetExtraCaFile(c.file);
    auto request = WebRequest::Get(tls.Url("/ok", "https"))->Send();
    ASSERT_TRUE(Await(request));
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "") << c.file;
  }
}

TEST_F(WebRequestTest, AGarbageBodyArrivesAndFailsToParseAsData) {
  auto request = WebRequest::Get(server_.Url("/garbage"))->Send();
  ASSERT_TRUE(Await(request));
  // The transfer itself succeeded, so a malformed body is no request error; it shows up only when
  // the text is parsed.
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text().size(), 11u);
  auto parsed = eng::ReadJson<std::map<std::string, std::vector<int>>>(request->text());
  EXPECT_FALSE(parsed.value.has_value());
  EXPECT_FALSE(parsed.error.empty());
}

TEST_F(WebRequestTest, CancelEndsTheRequestAtOnce) {
  test::RawPort silent(true);
  auto request = WebRequest::Get(silent.Url())->Send();
  Frames(2);
  EXPECT_EQ(eng::WebRequests::inFlight(), 1u);
  request->Cancel();
  // No frame runs between Cancel and this check, so the request must end within the call itself.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "cancelled");
  EXPECT_EQ(eng::WebRequests::inFlight(), 0u);
  // Gives a late result from the transfer the chance to arrive; it must not replace the error.
  Frames(3);
  EXPECT_EQ(request->error(), "cancelled");

  // Cancelled before sending, it never goes out.
  auto unsent = WebRequest::Get(server_.Url("/ok"));
  unsent->Cancel();
  unsent->Send();
  Frames(3);
  EXPECT_EQ(unsent->error(), "cancelled");
  EXPECT_EQ(hits_, 0);
}

TEST_F(WebRequestTest, ARequestTheCallerLetsGoOfStillCompletes) {
  // Watches the request without keeping it alive.
  std::weak_ptr<WebRequest> watch;
  {
    auto request = WebRequest::Get(server_.Url("/ok"))->Send();
    watch = request;
  }
  // The caller's last reference is gone, so the request lives on only because the engine holds it
  // while it is in flight.
  EXPECT_FALSE(watch.expired());
  FramesUntil([] { return eng::WebRequests::inFlight() == 0; }, 5000, test::LetThreadsRun);
  EXPECT_EQ(hits_, 1);
  EXPECT_TRUE(watch.expired());  // released once it ended
}

// The request is taken by value, so the coroutine keeps its own reference while suspended. The two
// pointers refer to locals of the test, which have to outlive the routine.
eng::Routine Fetch(std::shared_ptr<WebRequest> request, std::string* body, int* steps) {
  ++*steps;
  co_await request->Send();
  ++*steps;
  *body = request->text();
}

TEST_F(WebRequestTest, ARoutineWaitsForTheRequest) {
  auto request = WebRequest::Get(server_.Url("/ok"));
  std::string body;
  int steps = 0;
  eng::Routines::Start(Fetch(request, &body, &steps));
  // Start runs the routine up to its first co_await before returning, so the first step is already
  // counted.
  EXPECT_EQ(steps, 1);
  auto start = Clock::now();
  while (steps < 2 && SecondsSince(start) < 5) {
    // The body is filled right after the second step with no suspension between, so it must be
    // empty for as long as the loop runs.
    EXPECT_EQ(body, "");
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(body, "fine");
}

TEST_F(WebRequestTest, EngineShutdownFailsRequestsInFlight) {
  test::RawPort silent(true);
  auto request = WebRequest::Get(silent.Url())->Send();
  Frames(1);
  eng::Engine::Shutdown();
  // The test still holds the request, which stays readable after the engine is gone and has ended
  // with an error of its own.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "cancelled: the engine shut down");
  EXPECT_EQ(eng::WebRequests::inFlight(), 0u);
}

// RTLD_NOLOAD returns a handle only if the library is already in the process and never loads it. A
// handle found this way adds a reference, which dlclose gives back.
bool CurlLoaded() {
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

// Most runs send nothing, and libcurl's own libraries are a good part of a start.
TEST_F(WebRequestTest, LibcurlIsLoadedByTheFirstRequestSentAndNotBefore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, which has not loaded it
  // The block runs in a child process, so its findings travel in the exit code: 0 only if the
  // library was absent before Send, present right after it, and the body arrived.
  EXPECT_EXIT(
      {
        Frames(3);
        const bool before = CurlLoaded();
        auto request = WebRequest::Get(server_.Url("/ok"))->Send();
        const bool sent = CurlLoaded();
        const bool ok = Await(request) && request->text() == "fine";
        std::exit(!before && sent && ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

class OfflineWebRequestTest : public WebRequestTest {
  void Configure(eng::EngineOptions& options) override { options.offline = true; }
};

TEST_F(OfflineWebRequestTest, EveryRequestFailsAtOnce) {
  auto request = WebRequest::Get(server_.Url("/ok"))->Send();
  // Send itself ends the request, with no frame in between and nothing reaching the server.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error().rfind("offline", 0), 0u) << request->error();
  EXPECT_EQ(eng::WebRequests::inFlight(), 0u);
  Frames(3);
  EXPECT_EQ(hits_, 0);
}

// A script's network lines switch the network in the run: lan lets requests through after an
// --offline start, none fails them at once again.
class ScriptedNetworkTest : public WebRequestTest {
  void Configure(eng::EngineOptions& options) override {
    options.offline = true;
    script_ = (std::filesystem::temp_directory_path() /
               ("fieldshot-network-" + std::to_string(::getpid()) + ".txt"))
                  .string();
    // Each line starts with the frame at which it takes effect. The temporary stream closes at the
    // end of the statement, so the file is complete before the engine reads it.
    std::ofstream(script_) << "2 network lan\n3000 network none\n";
    options.input_file = script_;
  }
  void TearDown() override {
    // The engine is torn down before the script it was given is removed.
    WebRequestTest::TearDown();
    std::filesystem::remove(script_);
  }
  std::string script_;
};

TEST_F(ScriptedNetworkTest, NoneFailsRequestsAtOnceAndLanRestoresThem) {
  using R = eng::NetworkReachability;
  // Frame 1 comes before the script's first line, so the offline start still holds.
  Frames(1);
  EXPECT_EQ(eng::Application::internetReachability(), R::NotReachable);
  EXPECT_EQ(WebRequest::Get(server_.Url("/ok"))->Send()->error().rfind("offline", 0), 0u);
  Frames(1);  // frame 2: lan
  EXPECT_EQ(eng::Application::internetReachability(), R::ReachableViaLocalAreaNetwork);
  auto request = WebRequest::Get(server_.Url("/ok"))->Send();
  ASSERT_TRUE(Await(request));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), "fine");
  // Awaiting the request uses up an unknown number of frames; had it reached 3000, the check for
  // the lan state would no longer be meaningful.
  ASSERT_LT(eng::Time::frameCount(), 3000);
  FramesUntil([&] { return eng::Time::frameCount() >= 3000; }, 3000);
  EXPECT_EQ(eng::Application::internetReachability(), R::NotReachable);
  request = WebRequest::Get(server_.Url("/ok"))->Send();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error().rfind("offline", 0), 0u) << request->error();
  // Only the request sent while the network was up reached the server.
  EXPECT_EQ(hits_, 1);
}

}  // namespace
