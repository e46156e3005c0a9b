// Removing what a round created: an object goes with every tween that animates it or its
// parts, so no callback of a cut-short animation reaches it afterwards.
#pragma once

#include "engine/core/object.h"

namespace eng {
class GameObject;
}

// Kills, without completing, the tweens of the object, its components and its children.
void KillTweensOfTree(eng::GameObject& object);
// Kills the tree's tweens, deactivates the object and destroys it at the end of the frame.
// Does nothing for a missing object; the handle is cleared.
void DestroyWithTweens(eng::Handle<eng::GameObject>& object);
