// A caught exception wrapped for the log: a tag in front of its message and a trace that
// ends in a "^^^" line, so every caught failure reads the same way.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Tesk {

class CatchedException : public std::exception {
 public:
  // `inner_trace` is the caught exception's own trace, when it has one.
  CatchedException(std::string_view prefix, std::exception_ptr e,
                   std::string_view inner_trace = {});

  // prefix + " " + class name + " - " + the caught exception's message.
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }
  // The inner trace without placeholder locations, followed by "\n^^^".
  std::string stackTrace() const;

  std::exception_ptr inner() const { return inner_; }
  const std::string& innerClassName() const { return inner_class_; }
  const std::string& innerMessage() const { return inner_message_; }

  // Logs the exception being handled (call inside a catch block).
  static void Log(std::string_view prefix);
  static void Log(std::string_view prefix, std::exception_ptr e);
  // Writes this exception to the log at exception level.
  void Log() const;

  // The class name of a type without its namespaces, as the log lines show it.
  static std::string ClassName(const std::type_info& type);

 private:
  std::exception_ptr inner_;
  std::string inner_class_;
  std::string inner_message_;
  std::string inner_trace_;
  std::string message_;
};

}  // namespace Tesk
