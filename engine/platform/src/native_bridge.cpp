#include "engine/platform/native_bridge.h"

#include "engine/core/process_state.h"

namespace eng::NativeBridge {

namespace {
struct State {
  Backend* backend = nullptr;
};

Backend* B() { return ProcessState::Get<State>().backend; }
}  // namespace

void SetBackend(Backend* backend) { ProcessState::Get<State>().backend = backend; }

bool isAndroid() { return B() && B()->isAndroid(); }

bool HasClass(std::string_view class_name) { return B() && B()->HasClass(class_name); }

bool CallStatic(std::string_view class_name, std::string_view method,
                std::span<const int64_t> args) {
  return B() && B()->CallStatic(class_name, method, args);
}

}  // namespace eng::NativeBridge
