// Every scene and template of the build, registered by name (build scene 0 first).
#pragma once

namespace app {
void RegisterScenes();
}
