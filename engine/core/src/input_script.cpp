#include "input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/flags.h"
#include "engine/core/frame_capture.h"
#include "engine/core/input.h"
#include "engine/core/paths.h"

namespace eng {
namespace {
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Floats are read and written as floats: the shortest text that reads back to the same
// value, so a recorded position replays exactly.
std::optional<float> ParseFloat(std::string_view text) {
  float v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || text.empty() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// The words from `first` on, one space between them: names that have spaces.
std::string RestOfLine(const std::vector<std::string_view>& words, size_t first) {
  std::string text(words[first]);
  for (size_t i = first + 1; i < words.size(); ++i) (text += ' ') += words[i];
  return text;
}

char* Put(char* at, char* end, std::string_view text) {
  size_t n = std::min(text.size(), size_t(end - at));
  std::memcpy(at, text.data(), n);
  return at + n;
}

char* PutFloat(char* at, char* end, float v) {
  auto [p, ec] = std::to_chars(at, end, v);
  return ec == std::errc() ? p : at;
}
}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  InputScript script;
  int line_no = 0;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte-order mark
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++line_no;
    auto fail = [&](const std::string& why) {
      if (error) *error = "line " + std::to_string(line_no) + ": " + why;
      return std::nullopt;
    };
    // Names go on to the system as C texts, which a NUL byte would cut short.
    if (line.find('\0') != std::string_view::npos) return fail("a NUL byte in the line");
    auto w = Words(line);
    if (w.empty() || w[0].starts_with('#')) continue;
    ScriptEvent e;
    auto frame = ParseInteger(w[0]);
    if (!frame || *frame < 1) return fail("the frame must be a whole number from 1");
    e.frame = *frame;
    if (w.size() < 2) return fail("an event name must follow the frame");
    std::string_view kind = w[1];
    if (kind == "down" || kind == "move" || kind == "up") {
      e.kind = kind == "down"   ? ScriptEvent::Kind::Down
               : kind == "move" ? ScriptEvent::Kind::Move
                                : ScriptEvent::Kind::Up;
      if (w.size() < 4 || w.size() > 5) return fail(std::string(kind) + " needs X Y [FINGER]");
      auto x = ParseFloat(w[2]), y = ParseFloat(w[3]);
      if (!x || !y) return fail("X and Y must be numbers");
      e.x = *x;
      e.y = *y;
      if (w.size() == 5) {
        auto finger = ParseInteger(w[4]);
        if (!finger || *finger < 0 || *finger > 9) return fail("FINGER must be 0 to 9");
        e.finger = int(*finger);
      }
    } else if (kind == "key") {
      if (w.size() < 3) return fail("key needs a key name");
      // Some names have spaces ("Left Shift"): the rest of the line is the name.
      e.key = RestOfLine(w, 2);
      if (Input::KeyFromName(e.key) == 0) return fail("unknown key name: " + e.key);
      e.kind = ScriptEvent::Kind::Key;
    } else if (kind == "background" || kind == "foreground") {
      if (w.size() != 2) return fail(std::string(kind) + " takes no arguments");
      e.kind = kind == "background" ? ScriptEvent::Kind::Background : ScriptEvent::Kind::Foreground;
    } else if (kind == "screenshot") {
      if (w.size() < 3) return fail("screenshot needs a file name");
      e.key = RestOfLine(w, 2);
      e.kind = ScriptEvent::Kind::Screenshot;
    } else {
      return fail("unknown event: " + std::string(kind));
    }
    script.events_.push_back(std::move(e));
  }
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  std::string why;
  auto text = Files::Read(path, ReadLimits::kInputScript, &why);
  if (!text) {
    if (error) *error = "cannot read " + path + ": " + why;
    return std::nullopt;
  }
  auto script = Parse(*text, &why);
  if (!script && error) *error = path + " " + why;
  return script;
}

void InputScript::Feed(int64_t frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ScriptEvent& e = events_[next_++];
    if (e.frame < frame) continue;  // frames already gone by
    switch (e.kind) {
      case ScriptEvent::Kind::Down:
        Input::PushDown(e.finger, e.x, e.y);
        break;
      case ScriptEvent::Kind::Move:
        Input::PushMove(e.finger, e.x, e.y);
        break;
      case ScriptEvent::Kind::Up:
        Input::PushUp(e.finger, e.x, e.y);
        break;
      case ScriptEvent::Kind::Key:
        Input::PushKey(Input::KeyFromName(e.key));
        break;
      case ScriptEvent::Kind::Background:
        Input::PushBackground(true);
        break;
      case ScriptEvent::Kind::Foreground:
        Input::PushBackground(false);
        break;
      case ScriptEvent::Kind::Screenshot:
        FrameCapture::Ask(e.key, 1, /*asked_by_run=*/true);
        break;
    }
  }
}

size_t InputScript::FormatTo(const ScriptEvent& e, char* out, size_t size) {
  static constexpr std::string_view kNames[] = {"down",       "move",       "up",        "key",
                                                "background", "foreground", "screenshot"};
  char* at = out;
  char* end = out + size;
  auto [p, ec] = std::to_chars(at, end, e.frame);
  if (ec != std::errc()) return 0;
  at = Put(p, end, " ");
  at = Put(at, end, kNames[int(e.kind)]);
  switch (e.kind) {
    case ScriptEvent::Kind::Down:
    case ScriptEvent::Kind::Move:
    case ScriptEvent::Kind::Up:
      at = PutFloat(Put(at, end, " "), end, e.x);
      at = PutFloat(Put(at, end, " "), end, e.y);
      at = Put(at, end, " ");
      if (at < end) *at++ = char('0' + e.finger % 10);
      break;
    case ScriptEvent::Kind::Key:
    case ScriptEvent::Kind::Screenshot:
      at = Put(Put(at, end, " "), end, e.key);
      break;
    case ScriptEvent::Kind::Background:
    case ScriptEvent::Kind::Foreground:
      break;
  }
  return size_t(at - out);
}

std::string InputScript::Format(const ScriptEvent& e) {
  char line[160];
  return std::string(line, FormatTo(e, line, sizeof line));
}

}  // namespace eng
