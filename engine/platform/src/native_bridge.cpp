#include "engine/platform/native_bridge.h"

namespace eng::NativeBridge {

namespace {
Backend* backend_ = nullptr;
}

void SetBackend(Backend* backend) { backend_ = backend; }

bool isAndroid() { return backend_ && backend_->isAndroid(); }

bool HasClass(std::string_view class_name) { return backend_ && backend_->HasClass(class_name); }

bool CallStatic(std::string_view class_name, std::string_view method,
                std::span<const int64_t> args) {
  return backend_ && backend_->CallStatic(class_name, method, args);
}

}  // namespace eng::NativeBridge
