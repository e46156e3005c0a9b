/*
 * Passes the free functions on to the one backend set for the process. Without a backend the
 * yes-or-no functions answer false, while Call and CallOnActivity return a failed Result that
 * carries the reason. Backend's default Call lets a backend that offers only integer static calls
 * serve the general form too.
 */
#include "engine/platform/native_bridge.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace eng::NativeBridge {

namespace {
struct State {
  Backend* backend = nullptr;
  bool missing_logged = false;
};

State& S() { return ProcessState::Get<State>(); }
Backend* B() { return S().backend; }

Result Failure(std::string error) {
  Result r;
  r.error = std::move(error);
  return r;
}

Result NoPlatform(std::string_view target, std::string_view method) {
  State& s = S();
  if (!s.missing_logged)
    log::Warning("NativeBridge: no native platform, so native calls fail (first: " +
                 std::string(target) + "." + std::string(method) + ")");
  // Set once and not cleared by SetBackend, so switching backends does not bring the warning back.
  s.missing_logged = true;
  return Failure("no native platform");
}
}  // namespace

std::string Result::text() const {
  const std::string* t = std::get_if<std::string>(&value);
  return t ? *t : std::string();
}

int64_t Result::integer() const {
  const int64_t* i = std::get_if<int64_t>(&value);
  return i ? *i : 0;
}

Result Backend::Call(std::string_view class_name, std::string_view method,
                     std::span<const Arg> args) {
  std::vector<int64_t> integers;
  integers.reserve(args.size());
  for (const Arg& a : args) {
    // Fails before CallStatic is reached, so a call with one unsuitable argument has no effect on
    // the device.
    if (a.kind() != Arg::Kind::Integer) return Failure("this backend takes integer arguments only");
    integers.push_back(a.integer());
  }
  if (!CallStatic(class_name, method, integers))
    return Failure("class or method not found: " + std::string(class_name) + "." +
                   std::string(method));
  // CallStatic returns no value, so the result holds the variant's default, integer 0.
  return Result{true, {}, {}};
}

Result Backend::CallOnActivity(std::string_view, std::span<const Arg>) {
  return Failure("this backend has no activity object");
}

// The pointer is kept without ownership: the caller must keep the backend alive until it sets
// another or null.
void SetBackend(Backend* backend) { S().backend = backend; }
bool hasBackend() { return B() != nullptr; }

bool isAndroid() { return B() && B()->isAndroid(); }

bool HasClass(std::string_view class_name) { return B() && B()->HasClass(class_name); }

bool CallStatic(std::string_view class_name, std::string_view method,
                std::span<const int64_t> args) {
  return B() && B()->CallStatic(class_name, method, args);
}

Result Call(std::string_view class_name, std::string_view method, std::span<const Arg> args) {
  if (!B()) return NoPlatform(class_name, method);
  return B()->Call(class_name, method, args);
}

Result CallOnActivity(std::string_view method, std::span<const Arg> args) {
  if (!B()) return NoPlatform("activity", method);
  return B()->CallOnActivity(method, args);
}

}  // namespace eng::NativeBridge
