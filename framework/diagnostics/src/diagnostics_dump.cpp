/*
 * Registers the "diagnostics" part as a function, so its values are read when that function runs,
 * not at registration.
 */
#include "framework/diagnostics/diagnostics_dump.h"

#include <nlohmann/json.hpp>

#include "diagnostics_state.h"
#include "engine/core/scene.h"
#include "engine/render/quality_settings.h"
#include "framework/services/framework_dump.h"
#include "framework/ui/access_gate_window.h"

namespace Tesk::Diagnostics {

void AddDiagnosticsDumpPart() {
  AddFrameworkDumpPart("diagnostics", [] {
    return nlohmann::json{
        {"hidden_menu_open",
         eng::SceneManager::GetSceneByName(HiddenInformation::menu_scene) != nullptr},
        {"taps", state().taps},
        {"gate_locked", AccessGateWindow::Locked()},
        {"quality_level", eng::QualitySettings::current()},
    };
  });
}

}  // namespace Tesk::Diagnostics
