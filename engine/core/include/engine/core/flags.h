// Command-line flags: each layer registers its own; parsing reports the first bad one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FlagParser {
 public:
  // The handler gets the value (empty for a switch) and returns an error text, or "".
  using Handler = std::function<std::string(std::string_view value)>;
  void Add(std::string name, std::string value_name, std::string help, Handler handler);
  void AddSwitch(std::string name, std::string help, std::function<void()> on);

  // An error message for the first unknown flag, missing value or bad value.
  std::optional<std::string> Parse(int argc, const char* const* argv);
  bool helpRequested() const { return help_; }
  std::string Help(std::string_view program) const;

 private:
  struct Flag {
    std::string name, value_name, help;
    Handler handler;
  };
  std::vector<Flag> flags_;
  bool help_ = false;
};

// Value parsers shared by the layers' flags.
std::optional<long long> ParseInteger(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);

}  // namespace eng
