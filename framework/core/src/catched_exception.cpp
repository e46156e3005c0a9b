/*
 * Turns an exception_ptr into one log entry with a prefix, the exception's class, its message and
 * an optional trace. The constructor rethrows the pointer to learn the class and text, and Log
 * writes the result at Exception level. The static Log overloads build such an object and log it
 * at once.
 */
#include "framework/core/catched_exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"

namespace Tesk {
namespace {

constexpr std::string_view kPlaceholderLocation = " (at <00000000000000000000000000000000>:0)";

std::string WithoutPlaceholders(std::string trace) {
  // Each search resumes at the erase position, because the text after the removed piece has moved
  // there.
  for (size_t at = trace.find(kPlaceholderLocation); at != std::string::npos;
       at = trace.find(kPlaceholderLocation, at))
    trace.erase(at, kPlaceholderLocation.size());
  return trace;
}

}  // namespace

std::string CatchedException::ClassName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns malloc'd memory, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Namespaces go, template arguments stay whole.
  size_t colon = full.rfind("::", full.find('<'));
  // The search runs backwards from the first '<', or from the end without one:
  // "std::vector<ns::A>" gives "vector<ns::A>", not "A>".
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

CatchedException::CatchedException(std::string_view prefix, std::exception_ptr e,
                                   std::string_view inner_trace)
    : inner_(e), inner_trace_(inner_trace) {
  if (!e) {
    inner_class_ = "none";
  } else {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& caught) {
      inner_class_ = ClassName(typeid(caught));
      inner_message_ = caught.what();
    } catch (...) {
      // This covers thrown objects not derived from std::exception; the type can be asked for only
      // while the handler is active, and the message stays empty.
      const std::type_info* type = abi::__cxa_current_exception_type();
      inner_class_ = type ? ClassName(*type) : "unknown exception";
    }
  }
  message_.append(prefix).append(" ").append(inner_class_).append(" - ").append(inner_message_);
}

std::string CatchedException::stackTrace() const {
  return WithoutPlaceholders(inner_trace_) + "\n^^^";
}

void CatchedException::Log() const {
  std::string trace = stackTrace();
  std::string line = message_;
  if (trace.size() > 4) line += "\n";  // more than the closing "\n^^^"
  line += trace;
  eng::log::Write(eng::log::Level::Exception, line);
}

void CatchedException::Log(std::string_view prefix) { Log(prefix, std::current_exception()); }

void CatchedException::Log(std::string_view prefix, std::exception_ptr e) {
  CatchedException(prefix, std::move(e)).Log();
}

}  // namespace Tesk
