// Tweens of a scene object's placement: moves, scales, rotations and punches. Each one
// targets the transform's object, so it is dropped with it and killed by it.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace eng {
class Transform;
}

namespace eng::Tweens {

// World position (world units).
Tween Move(Transform& t, Vec3 to, float seconds);
Tween MoveX(Transform& t, float to, float seconds);
Tween MoveY(Transform& t, float to, float seconds);
Tween MoveZ(Transform& t, float to, float seconds);
// Position in the parent's space.
Tween LocalMove(Transform& t, Vec3 to, float seconds);
Tween LocalMoveX(Transform& t, float to, float seconds);
Tween LocalMoveY(Transform& t, float to, float seconds);
Tween LocalMoveZ(Transform& t, float to, float seconds);
// Local scale.
Tween Scale(Transform& t, Vec3 to, float seconds);
Tween Scale(Transform& t, float uniform, float seconds);
Tween ScaleX(Transform& t, float to, float seconds);
Tween ScaleY(Transform& t, float to, float seconds);
Tween ScaleZ(Transform& t, float to, float seconds);
// Rotation about z in degrees, counter-clockwise, straight from the current angle (a turn
// to 360 from 0 spins once).
Tween Rotate(Transform& t, float degrees, float seconds);
Tween LocalRotate(Transform& t, float degrees, float seconds);

// Punches of the local position, local scale and local rotation (degrees), coming back
// to where they started: `vibrato` half-swings a second, `elasticity` 0..1 how far the
// swings back pass the start.
Tween PunchPosition(Transform& t, Vec3 punch, float seconds, float vibrato = 10,
                    float elasticity = 1);
Tween PunchScale(Transform& t, Vec3 punch, float seconds, float vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, float degrees, float seconds, float vibrato = 10,
                    float elasticity = 1);

}  // namespace eng::Tweens
