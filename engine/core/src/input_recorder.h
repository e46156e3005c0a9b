// --record: the input events of a run written as an input script, line by line as the
// frames apply them, so that --input with the same flags replays the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/input.h"
#include "input_script.h"

namespace eng::InputRecorder {

// Opens `path` (replacing it) and writes `header` as its first, comment, line. Gives an
// error text when the file cannot be written.
std::optional<std::string> Start(const std::string& path, std::string_view header);
void Stop();
bool active();

// Each event is noted in the frame that applies it (Time::frameCount(), at least 1).
void Touch(ScriptEvent::Kind kind, int finger, float x, float y);
void Key(KeyCode key);
void Background(bool background);
// Typed text, in lines short enough for the script's readers.
void Text(std::string_view utf8);
// The reachability the program saw, when it differs from the one it saw before.
void Network(NetworkReachability network);

}  // namespace eng::InputRecorder
