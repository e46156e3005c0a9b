/*
 * Reads input scripts, replays them and writes their lines. Parse checks every line and gives
 * either the whole script, sorted by frame, or an error naming the first bad line. Feed then walks
 * that list with a cursor that only moves forward, pushing each event into the same input queue
 * that real input uses. FormatTo writes an event in the form Parse reads, which lets a recorded
 * run be replayed.
 */
#include "input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/core/flags.h"
#include "engine/core/frame_capture.h"
#include "engine/core/input.h"
#include "engine/core/paths.h"

namespace eng {
namespace {
// The views point into the line, so they last only as long as its text. Carriage returns count as
// blanks, so files with CRLF endings split the same way.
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
  // Refuses left-over characters, values out of range, and "inf" or "nan", which from_chars would
  // accept.
  if (ec != std::errc() || p != text.data() + text.size() || text.empty() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// The words from `first` on, one space between them: names that have spaces.
std::string RestOfLine(const std::vector<std::string_view>& words, size_t first) {
  // Needs at least first + 1 words. Runs of blanks shrink to one space, so a file name with two
  // spaces in a row cannot be given.
  std::string text(words[first]);
  for (size_t i = first + 1; i < words.size(); ++i) (text += ' ') += words[i];
  return text;
}

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, surrogates
// or code points past U+10FFFF.
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes the lead byte calls for; -1 marks a byte that cannot start
    // a character.
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    // The lead byte needs extra more bytes after it: a three-byte character with only two bytes
    // left gives 2 <= 2 and is refused.
    if (extra < 0 || s.size() - i <= size_t(extra)) return false;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
    // For C3 A9 that is 3, then 3 << 6 | 0x29 gives 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The smallest code point that needs each length. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += size_t(extra) + 1;
  }
  return true;
}

constexpr std::pair<NetworkReachability, std::string_view> kNetworkNames[] = {
    {NetworkReachability::NotReachable, "none"},
    {NetworkReachability::ReachableViaCarrierDataNetwork, "carrier"},
    {NetworkReachability::ReachableViaLocalAreaNetwork, "lan"},
};

// Copies what fits and returns the new end, so calls can be chained without checks between them.
// Text that is too long is cut, and no NUL is added.
char* Put(char* at, char* end, std::string_view text) {
  size_t n = std::min(text.size(), size_t(end - at));
  std::memcpy(at, text.data(), n);
  return at + n;
}

char* PutFloat(char* at, char* end, float v) {
  auto [p, ec] = std::to_chars(at, end, v);
  // A number that does not fit is left out whole, since half a number would read back as another
  // value.
  return ec == std::errc() ? p : at;
}
}  // namespace

// "12 down 100 200.5 1" becomes a Down in frame 12 at x 100, y 200.5 for finger 1. Lines may stand
// in any order of frames.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  InputScript script;
  int line_no = 0;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte-order mark
  while (!text.empty()) {
    size_t nl = text.find('\n');
    // With no newline left, nl is npos and substr takes the rest, so the last line needs no line
    // ending.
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
    // Skipped lines have already been counted, so error messages match the line numbers an editor
    // shows.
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
      // Checked at load, so a misspelt key stops the script here instead of doing nothing in the
      // middle of a run.
      if (Input::KeyFromName(e.key) == 0) return fail("unknown key name: " + e.key);
      e.kind = ScriptEvent::Kind::Key;
    } else if (kind == "background" || kind == "foreground") {
      if (w.size() != 2) return fail(std::string(kind) + " takes no arguments");
      e.kind = kind == "background" ? ScriptEvent::Kind::Background : ScriptEvent::Kind::Foreground;
    } else if (kind == "screenshot") {
      if (w.size() < 3) return fail("screenshot needs a file name");
      e.key = RestOfLine(w, 2);
      e.kind = ScriptEvent::Kind::Screenshot;
    } else if (kind == "text") {
      // Everything after the one space that follows the word, spaces included; only the
      // carriage return of a CRLF line ending is not part of it.
      std::string_view rest = line.substr(size_t(kind.data() + kind.size() - line.data()));
      if (rest.ends_with('\r')) rest.remove_suffix(1);
      // At least one character must follow the space. In "text  hi" the second space belongs to
      // the text.
      if (rest.size() < 2 || rest[0] != ' ') return fail("text needs the text after one space");
      rest.remove_prefix(1);
      if (!IsUtf8(rest)) return fail("the text is not UTF-8");
      e.key = rest;
      e.kind = ScriptEvent::Kind::Text;
    } else if (kind == "network") {
      // The word count is tested inside the match, so a missing or extra word gives the same error
      // as an unknown one.
      auto it = std::find_if(std::begin(kNetworkNames), std::end(kNetworkNames),
                             [&](const auto& n) { return w.size() == 3 && n.second == w[2]; });
      if (it == std::end(kNetworkNames)) return fail("network needs one of none, carrier, lan");
      e.network = it->first;
      e.kind = ScriptEvent::Kind::Network;
    } else {
      return fail("unknown event: " + std::string(kind));
    }
    script.events_.push_back(std::move(e));
  }
  // Feed relies on ascending frames. The sort must be stable so that events of one frame, such as
  // a down and its up, keep their order in the file.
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
  // Parse's message starts with "line N:", so the two together read as path, line and reason.
  if (!script && error) *error = path + " " + why;
  return script;
}

// Call with rising frame numbers. Events of a frame that was passed over are dropped, not made up
// for: Feed(5) followed by Feed(7) loses those of frame 6.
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
      case ScriptEvent::Kind::Text:
        Input::PushText(e.key);
        break;
      case ScriptEvent::Kind::Network:
        Application::SetNetwork(e.network);
        break;
    }
  }
}

// Writes at most size bytes and returns how many, with no NUL and no newline. Returns 0 when not
// even the frame number fits; anything later that does not fit is cut without notice.
size_t InputScript::FormatTo(const ScriptEvent& e, char* out, size_t size) {
  // Indexed by the value of e.kind, so the order must follow ScriptEvent::Kind.
  static constexpr std::string_view kNames[] = {
      "down", "move", "up", "key", "background", "foreground", "screenshot", "text", "network"};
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
      // One digit is enough, as Parse accepts only fingers 0 to 9.
      if (at < end) *at++ = char('0' + e.finger % 10);
      break;
    case ScriptEvent::Kind::Key:
    case ScriptEvent::Kind::Screenshot:
    case ScriptEvent::Kind::Text:
      at = Put(Put(at, end, " "), end, e.key);
      break;
    case ScriptEvent::Kind::Network:
      at = Put(Put(at, end, " "), end, NetworkName(e.network));
      break;
    case ScriptEvent::Kind::Background:
    case ScriptEvent::Kind::Foreground:
      break;
  }
  return size_t(at - out);
}

std::string InputScript::Format(const ScriptEvent& e) {
  // The 96 spare bytes cover the frame, the event name and two floats, so only the key text
  // varies; the line is then trimmed to the length written.
  std::string line(e.key.size() + 96, '\0');
  line.resize(FormatTo(e, line.data(), line.size()));
  return line;
}

std::string_view InputScript::NetworkName(NetworkReachability network) {
  for (auto& [n, name] : kNetworkNames)
    if (n == network) return name;
  // A value outside the table is written as "none", so the line still parses.
  return "none";
}

}  // namespace eng
