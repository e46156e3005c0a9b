/*
 * Holds at most one capture request for the process; a later Ask replaces it, and Take hands it
 * out once.
 */
#include "engine/core/frame_capture.h"

#include "engine/core/process_state.h"

namespace eng::FrameCapture {
namespace {
struct State {
  std::optional<Request> request;
};
State& S() { return ProcessState::Get<State>(); }
}  // namespace

void Ask(std::string path, int scale, bool asked_by_run) {
  S().request = Request{std::move(path), scale, asked_by_run};
}

bool pending() { return S().request.has_value(); }

std::optional<Request> Take() {
  std::optional<Request> r = std::move(S().request);
  // A moved-from optional still has a value, so pending() needs this reset.
  S().request.reset();
  return r;
}

}  // namespace eng::FrameCapture
