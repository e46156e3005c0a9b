/*
 * Matches command-line arguments against registered flags and runs each one's handler, where an
 * empty string from a handler means success and other text becomes the error Parse returns. An
 * empty value_name is what marks a flag as a switch, for both Parse and Help.
 */
#include "engine/core/flags.h"

#include <charconv>
#include <cmath>

namespace eng {

void FlagParser::Add(std::string name, std::string value_name, std::string help, Handler handler) {
  flags_.push_back({std::move(name), std::move(value_name), std::move(help), std::move(handler)});
}

void FlagParser::AddSwitch(std::string name, std::string help, std::function<void()> on) {
  flags_.push_back({std::move(name), "", std::move(help), [on = std::move(on)](std::string_view) {
                      on();
                      return std::string();
                    }});
}

std::optional<std::string> FlagParser::Parse(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after a help request, so a bad flag later in the line is still reported.
      help_ = true;
      continue;
    }
    std::string_view name = arg, value;
    bool inline_value = false;
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inline_value = true;
    }
    const Flag* flag = nullptr;
    // Without a break, the last flag added under a name wins.
    for (auto& f : flags_)
      if (f.name == name) flag = &f;
    if (!flag) return "unknown flag: " + std::string(arg);
    if (!flag->value_name.empty() && !inline_value) {
      if (i + 1 >= argc) return std::string(name) + " needs a value (" + flag->value_name + ")";
      // The next argument is taken whatever it looks like, even one that starts with dashes.
      value = argv[++i];
    } else if (flag->value_name.empty() && inline_value) {
      return std::string(name) + " takes no value";
    }
    std::string error = flag->handler(value);
    if (!error.empty()) return std::string(name) + ": " + error;
  }
  return std::nullopt;
}

std::string FlagParser::Help(std::string_view program) const {
  std::string out = "Usage: " + std::string(program) + " [flags]\n\nFlags:\n";
  for (auto& f : flags_) {
    std::string head = "  " + f.name + (f.value_name.empty() ? "" : " " + f.value_name);
    // Help texts start at column 28; a head that long or longer pushes its text to a new line.
    if (head.size() < 28) head.resize(28, ' ');
    else head += "\n" + std::string(28, ' ');
    out += head + f.help + "\n";
  }
  out += "  --help                    this text\n";
  return out;
}

std::optional<long long> ParseInteger(std::string_view text) {
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used: "12x" stops at the x and is refused, as is a number out of range.
  if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::optional<double> ParseNumber(std::string_view text) {
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also reads "inf" and "nan", hence the finite check.
  if (ec != std::errc() || p != text.data() + text.size() || text.empty() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

}  // namespace eng
