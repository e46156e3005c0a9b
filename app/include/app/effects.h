// The game's effects and animated sprites, each built onto an object the scene code gives:
// particle effects (fire on the ball, the explosion, coin and ball rain, weather, stars,
// lightning) and animators (the coin's spin, the wind flags, the character's parameters,
// the thunder's strike timer). Sizes are world units at 100 art units a metre.
#pragma once

#include "engine/core/math.h"

namespace eng {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace eng

namespace app {

// Each adds a ParticleSystem with its renderer to `on` and returns it. The systems the game
// starts itself (fire, explosion, coin and ball rain, lightning) do not play on their own;
// weather and stars play whenever their object is active, already under way.

// Flames trailing in the world behind a moving ball; put `on` at the ball's centre.
eng::ParticleSystem* AddBallFire(eng::GameObject* on);
// A one-shot burst with flying sparks on a child object; Play() starts both.
eng::ParticleSystem* AddExplosion(eng::GameObject* on);
// Showers over `area` (width, height): `on` stands at the middle of its top edge.
eng::ParticleSystem* AddCoinRain(eng::GameObject* on, eng::Vec2 area);
eng::ParticleSystem* AddBallRain(eng::GameObject* on, eng::Vec2 area);
eng::ParticleSystem* AddLightRain(eng::GameObject* on, eng::Vec2 area);
eng::ParticleSystem* AddHeavyRain(eng::GameObject* on, eng::Vec2 area);
eng::ParticleSystem* AddSnow(eng::GameObject* on, eng::Vec2 area);
// Drifting banks over `area`, and twinkling stars in it: `on` stands at its centre.
eng::ParticleSystem* AddFog(eng::GameObject* on, eng::Vec2 area);
eng::ParticleSystem* AddStars(eng::GameObject* on, eng::Vec2 area);
// One flickering bolt centred on `on` each time it is played.
eng::ParticleSystem* AddLightningBolt(eng::GameObject* on);

// Each adds an Animator (and a SpriteRenderer when `on` has none) and returns it.

// The coin's spin; the trigger "Hit" gives a fast spin that ends on a still coin.
eng::Animator* AddCoinSpin(eng::GameObject* on);
enum class FlagColour { Red, Blue };
eng::Animator* AddFlagFlutter(eng::GameObject* on, FlagColour colour);
// The character's parameters: trigger "Hit", bools "Running" and "WBack", over still poses.
eng::Animator* AddCharacterAnimator(eng::GameObject* on);
// Calls "SpawnThunder" on the object's event receivers every `seconds_between` seconds.
eng::Animator* AddThunderTimer(eng::GameObject* on, float seconds_between);

// Every effect and animated sprite side by side, in a 12 × 6.6 world-unit area centred on
// the returned object (under `parent`, or at the scene root).
eng::Transform* BuildEffectsDemo(eng::Transform* parent);

}  // namespace app
