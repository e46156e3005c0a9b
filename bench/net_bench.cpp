// The per-frame cost of web requests: polling 10 requests that wait on a silent server.
// Floor: under 50 microseconds a frame.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/web_request.h"

namespace {

// A loopback port that takes connections and never answers.
struct SilentPort {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  SilentPort() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, 64);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
  }
  ~SilentPort() { close(fd); }
};

void PollTenOpenRequests(benchmark::State& state) {
  SilentPort silent;
  std::vector<std::shared_ptr<eng::WebRequest>> requests;
  for (int i = 0; i < 10; ++i) {
    auto request = eng::WebRequest::Get("http://127.0.0.1:" + std::to_string(silent.port) + "/");
    request->SetTimeouts(60, 600);
    requests.push_back(request->Send());
  }
  // Let every request connect and send, so the frames measured are the steady waiting ones.
  for (int i = 0; i < 50; ++i) {
    eng::WebRequests::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (auto _ : state) eng::WebRequests::Poll();
  state.counters["in_flight"] = double(eng::WebRequests::inFlight());
  for (auto& request : requests) request->Cancel();
}
BENCHMARK(PollTenOpenRequests)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext("floor", "PollTenOpenRequests under 50 us a frame");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
