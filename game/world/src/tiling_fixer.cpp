/*
 * Looks up its object's renderer once in Awake and keeps it.
 */
#include "game/world/tiling_fixer.h"

#include "engine/render/renderer.h"

void TilingFixer::Awake() { renderer = GetComponent<eng::Renderer>(); }
