// The templates of the framework's service panels: the warning panel ("WarningPanel") and the
// one-line service message ("ServiceMessage"), both drawn on the service canvas.
#pragma once

namespace app {

void RegisterServicePanels();

}  // namespace app
