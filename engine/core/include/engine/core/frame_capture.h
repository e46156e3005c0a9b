// Requests for a picture of a frame: the program's own screenshots and the input script's
// `screenshot` lines. The window takes the request when it draws the frame; a headless run
// draws only the frames somebody asked a picture of.
#pragma once

#include <optional>
#include <string>

namespace eng::FrameCapture {

struct Request {
  std::string path;
  int scale = 1;              // times the screen size
  bool asked_by_run = false;  // by the run's input script: a failure ends the run with status 2
};

// The frame being made is drawn and written to `path` as PNG; a later request in the same
// frame replaces an earlier one.
void Ask(std::string path, int scale = 1, bool asked_by_run = false);
bool pending();
// The pending request, which is then gone.
std::optional<Request> Take();

}  // namespace eng::FrameCapture
