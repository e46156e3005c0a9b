/*
 * Reports the skeleton's time scale, or 1 without a skeleton.
 */
#include "game/gameplay/extra_character.h"

#include "engine/skeleton/skeleton_animation.h"

float ExtraCharacter::GetTimeScale() const { return skeleton ? skeleton->timeScale : 1; }
