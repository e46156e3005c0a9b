// Marks a wall: a trigger zone tagged "Wall" that clears away cans left lying around once the
// next shot is ready. The cans act on the tag; the marker has no behaviour.
#pragma once

#include "engine/core/component.h"

class WallMarker final : public eng::Component {};
