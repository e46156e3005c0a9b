// The skeletal characters of the demonstration scene: the kicker runs up to a ball, kicks it
// away and walks back, over and over; his buddy idles, cheers the kick and waves.
#pragma once

#include "engine/core/transform.h"

namespace app {
// Builds both characters and the ball under `parent` (the scene root for null), the kicker's
// start at the local origin on the ground line; returns the group's transform.
eng::Transform* BuildSkeletonDemo(eng::Transform* parent);
}  // namespace app
