// The "diagnostics" part of the framework's dump: whether the hidden menu is open, the taps
// its gesture has counted and whether the access gate is locked.
#pragma once

namespace Tesk::Diagnostics {

void AddDiagnosticsDumpPart();

}  // namespace Tesk::Diagnostics
