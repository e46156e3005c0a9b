// Table tests of a controller's Bind: each row leaves references out of a full wiring and
// names the one warning line expected, or none.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace test {

template <class Wiring>
struct UnwiredCase {
  void (*leave_out)(Wiring&);
  const char* warning;  // null: no line
};
template <class Wiring>
using Case = UnwiredCase<Wiring>;

// A component of type T on a new object named `name`, to stand in as a reference.
template <class T>
T* Make(const char* name) {
  return eng::GameObject::Create(name)->AddComponent<T>();
}

// The warning lines that name what was left unwired.
inline std::vector<std::string> UnwiredWarnings(
    const std::vector<std::pair<eng::log::Level, std::string>>& lines) {
  std::vector<std::string> out;
  for (const auto& [level, line] : lines)
    if (level == eng::log::Level::Warning && line.find(": not wired: ") != std::string::npos)
      out.push_back(line);
  return out;
}

// Binds `full` less what each row leaves out and checks what the log got; `lines` is the
// engine fixture's log.
template <class Controller, class Wiring, size_t N>
void ExpectBindReports(Controller& controller, const Wiring& full,
                       const UnwiredCase<Wiring> (&cases)[N],
                       std::vector<std::pair<eng::log::Level, std::string>>& lines) {
  for (size_t i = 0; i < N; ++i) {
    Wiring w = full;
    cases[i].leave_out(w);
    lines.clear();
    controller.Bind(w);
    std::vector<std::string> expected;
    if (cases[i].warning) expected.push_back(cases[i].warning);
    EXPECT_EQ(UnwiredWarnings(lines), expected) << "row " << i;
  }
}

}  // namespace test
