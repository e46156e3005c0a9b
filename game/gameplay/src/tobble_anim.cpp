/*
 * Reads the animator's time scale, or 1 without an animator.
 */
#include "game/gameplay/tobble_anim.h"

#include "engine/skeleton/skeleton_animation.h"

float TobbleAnim::GetTimeScale() const { return TobbleAnimator ? TobbleAnimator->timeScale : 1; }
