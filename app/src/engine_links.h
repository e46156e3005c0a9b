// Connects engine layers that must not know each other.
#pragma once

namespace app {
// Touches and point queries see objects in the order they are drawn, topmost first.
void LinkEngineLayers();
}
