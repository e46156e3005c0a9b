/*
 * Keeps the menu's extensions in one list for the process and hands them out by type. Each Add
 * function goes through a common helper and then fills the one callback that fits its type,
 * leaving the other callbacks empty. Readers get pointers into the list, so entries must not be
 * moved or removed while such pointers are in use.
 */
#include "framework/diagnostics/hidden_menu_extensions.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "engine/core/process_state.h"

namespace Tesk::Utility {
namespace {

struct State {
  // Appending to a deque leaves references to its elements valid, where a vector could reallocate
  // and leave the menu's pointers dangling.
  std::deque<HiddenMenuExtensions::Entry> entries;  // stable addresses for Of()
};

State& S() { return eng::ProcessState::Get<State>(); }

// The entry is already in the list when this returns; the caller sets its callback through the
// reference.
HiddenMenuExtensions::Entry& Add(HiddenMenuExtension type, std::string target, int priority) {
  HiddenMenuExtensions::Entry& e = S().entries.emplace_back();
  e.type = type;
  e.priority = priority;
  e.target = std::move(target);
  return e;
}

}  // namespace

std::string_view ExtensionName(HiddenMenuExtension type) {
  switch (type) {
    case HiddenMenuExtension::BuildInfo:
      return "BuildInfo";
    case HiddenMenuExtension::Utility:
      return "Utility";
    case HiddenMenuExtension::GUILine:
      return "GUILine";
    case HiddenMenuExtension::GUIBlock:
      return "GUIBlock";
    case HiddenMenuExtension::OnClosed:
      return "OnClosed";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "Unknown";
}

void HiddenMenuExtensions::AddBuildInfo(std::string target, int priority,
                                        std::function<void(std::string&)> f) {
  Add(HiddenMenuExtension::BuildInfo, std::move(target), priority).build_info = std::move(f);
}
void HiddenMenuExtensions::AddUtility(std::string target, int priority,
                                      std::function<void(eng::Transform*)> f) {
  Add(HiddenMenuExtension::Utility, std::move(target), priority).control = std::move(f);
}
void HiddenMenuExtensions::AddGUILine(std::string target, int priority,
                                      std::function<void(eng::Transform*)> f) {
  Add(HiddenMenuExtension::GUILine, std::move(target), priority).control = std::move(f);
}
void HiddenMenuExtensions::AddGUIBlock(std::string target, int priority,
                                       std::function<float(eng::Transform*, float)> f) {
  Add(HiddenMenuExtension::GUIBlock, std::move(target), priority).block = std::move(f);
}
void HiddenMenuExtensions::AddOnClosed(std::string target, int priority, std::function<void()> f) {
  Add(HiddenMenuExtension::OnClosed, std::move(target), priority).closed = std::move(f);
}

std::vector<const HiddenMenuExtensions::Entry*> HiddenMenuExtensions::Of(HiddenMenuExtension type) {
  std::vector<const Entry*> list;
  for (const Entry& e : S().entries)
    if (e.type == type) list.push_back(&e);
  // The sort must be stable to keep equal priorities in order: A 5, B 10, C 5 come out as B, A, C.
  std::stable_sort(list.begin(), list.end(),
                   [](const Entry* a, const Entry* b) { return a->priority > b->priority; });
  return list;
}

}  // namespace Tesk::Utility
