// What other modules add to the hidden information menu. Each module offers plain functions;
// the program registers them once at start, with their priorities, and the menu calls them at
// fixed points of its construction, highest priority first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Transform;
}

namespace Tesk::Utility {

enum class HiddenMenuExtension : int32_t {
  BuildInfo = 0,  // appends lines to the information text
  Utility = 1,    // adds one control to a row of the tool area
  GUILine = 2,    // adds one full line to the tool area
  GUIBlock = 3,   // adds a block below the content so far; returns the new content height
  OnClosed = 4,   // the menu is closing
};

std::string_view ExtensionName(HiddenMenuExtension type);

struct HiddenMenuExtensions {
  // `target` names the contributing class and method, as the failure line shows it:
  // "Hidden menu attach <type> extension failed. Target: <target>".
  static void AddBuildInfo(std::string target, int priority, std::function<void(std::string&)> f);
  static void AddUtility(std::string target, int priority, std::function<void(eng::Transform*)> f);
  static void AddGUILine(std::string target, int priority, std::function<void(eng::Transform*)> f);
  static void AddGUIBlock(std::string target, int priority,
                          std::function<float(eng::Transform*, float)> f);
  static void AddOnClosed(std::string target, int priority, std::function<void()> f);

  struct Entry {
    HiddenMenuExtension type;
    int priority = 0;
    std::string target;
    std::function<void(std::string&)> build_info;
    std::function<void(eng::Transform*)> control;  // Utility and GUILine
    std::function<float(eng::Transform*, float)> block;
    std::function<void()> closed;
  };
  // The registered extensions of one type, highest priority first (equal ones in the order
  // they were added).
  static std::vector<const Entry*> Of(HiddenMenuExtension type);
};

}  // namespace Tesk::Utility
