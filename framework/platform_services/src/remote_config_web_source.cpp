/*
 * Obtains remote values from a web address and keeps the last good answer in a file tagged with a
 * digest of that address. The kept file and the fetched answer both end in Activate, which swaps
 * in an immutable snapshot under a lock; readers share the snapshot and are not disturbed by a
 * later swap. A failure leaves the active values alone and reaches the completion as text, where
 * empty means success.
 */
#include "remote_config_web_source.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/md5.h"
#include "engine/core/paths.h"
#include "engine/core/routine.h"
#include "engine/net/web_request.h"

namespace Tesk::Services {
namespace {

constexpr eng::ReadLimit kKeptValues{RemoteConfigWebSource::max_bytes, "a kept remote config"};

// The address as the log shows it: without its query, which may carry a key.
std::string Shown(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// What the kept file says of the address it came from: a digest, so that a key in the
// address is not written out in the clear.
std::string Source(const std::string& url) { return eng::Md5Hex(url); }

// Checks the request once a frame. The routine owns the request but not the source, and drops the
// answer when the source is gone.
eng::Routine AwaitAnswer(std::weak_ptr<RemoteConfigWebSource> source,
                         std::shared_ptr<eng::WebRequest> request,
                         std::function<void(const std::string&, const std::string&)> answered) {
  while (!request->isDone()) co_await eng::NextFrame{};
  if (!source.expired()) answered(request->error(), request->text());
}

}  // namespace

void RemoteConfigWebSource::ActivateKept(Done done) {
  const std::string& path = options_.cache_path;
  // No file, as in a first session, is not an error, and neither is a file of another address
  // further down; only an unreadable or damaged one is reported.
  if (!eng::Files::Exists(path)) return done({});
  std::string why;
  std::optional<std::string> text = eng::Files::Read(path, kKeptValues, &why);
  if (!text) return done("the kept values in " + path + " cannot be read: " + why);
  nlohmann::json kept = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  // The object test must come first, because a string index on an array throws. On an object,
  // indexing a missing member adds a null, which then fails its type test.
  if (!kept.is_object() || !kept["values"].is_object() || !kept["source"].is_string())
    return done("the kept values in " + path + " are damaged and left out");
  // Values of another address (the setting changed) are not this product's any more.
  if (kept["source"] != Source(options_.url)) return done({});
  Activate(std::move(kept["values"]));
  done({});
}

void RemoteConfigWebSource::FetchAndActivate(Done done) {
  auto request = eng::WebRequest::Get(options_.url);
  request->SetTimeouts(options_.connect_seconds, options_.total_seconds)
      .SetMaxBodyBytes(max_bytes)
      .Send();
  // If the source is destroyed before the answer comes, `done` is not called at all.
  std::weak_ptr<RemoteConfigWebSource> weak = weak_from_this();
  eng::Routines::Start(
      AwaitAnswer(weak, request, [weak, done](const std::string& error, const std::string& body) {
        if (auto self = weak.lock()) done(self->Answered(error, body));
      }));
}

std::string RemoteConfigWebSource::Answered(const std::string& error, const std::string& body) {
  const std::string shown = Shown(options_.url);
  if (!error.empty()) return "fetching " + shown + " failed: " + error;
  nlohmann::json values = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  // Text that cannot be parsed is told apart from valid JSON of another kind, such as [1], which
  // gets the next message.
  if (values.is_discarded()) return "the answer of " + shown + " is not JSON";
  if (!values.is_object()) return "the answer of " + shown + " is not a JSON object";
  // Copies the values before the next line moves them away; in the other order the file would be
  // written without them.
  nlohmann::json kept = {{"source", Source(options_.url)}, {"values", values}};
  Activate(std::move(values));
  // A failed write costs only the next session its kept values; the new ones are already active,
  // so the fetch still counts as a success.
  if (!eng::Files::Write(options_.cache_path,
                         kept.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)))
    eng::log::Warning("RemoteConfig: the values cannot be kept in " + options_.cache_path);
  return {};
}

void RemoteConfigWebSource::Activate(nlohmann::json values) {
  // Built before the lock is taken, so readers wait only for the pointer to change.
  auto next = std::make_shared<const nlohmann::json>(std::move(values));
  std::lock_guard guard(lock_);
  active_ = std::move(next);
}

std::shared_ptr<const nlohmann::json> RemoteConfigWebSource::Active() const {
  std::lock_guard guard(lock_);
  return active_;
}

}  // namespace Tesk::Services
