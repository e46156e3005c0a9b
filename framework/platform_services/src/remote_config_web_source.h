// The desktop's remote values: a JSON object fetched from a web address, and the last one
// fetched kept in a file of the data folder for the next session. Requests end on the main
// thread, so its completions arrive there.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "framework/platform_services/remote_config_service.h"

namespace Tesk::Services {

class RemoteConfigWebSource final : public RemoteConfigSource,
                                    public std::enable_shared_from_this<RemoteConfigWebSource> {
 public:
  // The largest answer or kept file read, in bytes.
  static constexpr size_t max_bytes = size_t(1) << 20;

  struct Options {
    std::string url;
    std::string cache_path;
    float connect_seconds = 5;
    float total_seconds = 10;  // a server that never answers gives up after this
  };

  explicit RemoteConfigWebSource(Options options) : options_(std::move(options)) {}

  // Reads the kept file at once; one kept for another address is left alone.
  void ActivateKept(Done done) override;
  // Sends the request; the answer is activated and kept when it is a JSON object.
  void FetchAndActivate(Done done) override;
  std::shared_ptr<const nlohmann::json> Active() const override;

 private:
  void Activate(nlohmann::json values);
  // Handles the request's end; the text of its failure, or empty.
  std::string Answered(const std::string& error, const std::string& body);

  Options options_;
  mutable std::mutex lock_;
  std::shared_ptr<const nlohmann::json> active_ =
      std::make_shared<const nlohmann::json>(nlohmann::json::object());
};

}  // namespace Tesk::Services
