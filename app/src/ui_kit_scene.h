// The development scene "ui-kit": one button for each of the framework's service panels, the
// access gate, the no-internet plug and a few languages, so that a person can try them and a
// script can press them by name.
#pragma once

#include <span>

#include "engine/core/scene.h"

namespace app {

class UiKit;

// One button of the scene: its caption, its object's name and what a press does.
struct UiKitEntry {
  const char* label;
  const char* name;
  void (*action)(UiKit& kit);
};

// The scene's buttons, in the order they are laid out.
std::span<const UiKitEntry> UiKitEntries();

void BuildUiKitScene(eng::Scene& scene);

}  // namespace app
