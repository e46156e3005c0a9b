// Scripts of input events, one a line:
//   FRAME down|move|up X Y [FINGER]   screen pixels, origin top left
//   FRAME key NAME                    SDL key names (Escape, Space, F12, Left Shift)
//   FRAME background | foreground     the system pauses or resumes the application
//   FRAME screenshot FILE             a PNG of that frame as drawn
//   FRAME text STRING                 typed into the selected input field: everything after
//                                     the one space that follows `text`, kept exactly (UTF-8)
//   FRAME network none|carrier|lan    the reachability the program sees from that frame on
// Frames count from 1; blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.h"

namespace eng {

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Key, Background, Foreground, Screenshot, Text, Network };
  int64_t frame = 1;
  Kind kind = Kind::Down;
  float x = 0, y = 0;
  int finger = 0;
  std::string key;  // the key's name, the screenshot's file or the typed text
  NetworkReachability network = NetworkReachability::NotReachable;
};

class InputScript {
 public:
  // Parses the text; on failure `error` says which line and why.
  static std::optional<InputScript> Parse(std::string_view text, std::string* error);
  static std::optional<InputScript> Load(const std::string& path, std::string* error);

  const std::vector<ScriptEvent>& events() const { return events_; }
  // Pushes the events of `frame` into the engine's input.
  void Feed(int64_t frame);
  // One line without its newline; positions are written so that they read back exactly.
  static std::string Format(const ScriptEvent& e);
  // The same into `out` without allocating; gives the length written (at most `size`).
  static size_t FormatTo(const ScriptEvent& e, char* out, size_t size);
  // The script words of a reachability: "none", "carrier", "lan".
  static std::string_view NetworkName(NetworkReachability network);

 private:
  std::vector<ScriptEvent> events_;  // ordered by frame, file order within a frame
  size_t next_ = 0;
};

}  // namespace eng
