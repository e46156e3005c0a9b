// What the hidden menu keeps for the process: the gate and the window while they are open,
// the last tap count, and the handlers of onCreateGUI.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "framework/diagnostics/hidden_information.h"
#include "framework/ui/access_gate_window.h"
#include "hidden_window.h"

namespace Tesk::Diagnostics {

struct State {
  AtomicHandlerList<HiddenInformation::CreateGuiHandler> create_gui;
  bool opened = false;  // a window was made
  int taps = 0;         // the gesture's count, as the last tap or clear left it
  std::optional<AccessGateWindow> gate;
  std::unique_ptr<HiddenInformation::HiddenWindow> window;
};

State& state();

}  // namespace Tesk::Diagnostics
