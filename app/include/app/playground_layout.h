// The playground's scene content: the field with its scenery planes, the character, the ball
// spot, the kick area, the wind flags and gauge, the HUD, the feedback texts, the pause, win
// and rate-me panels, bonus rings and walls, the templates of ball, shadow, target and
// preview dot, the effects and every sound, with the gameplay components wired and tuned.
#pragma once

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

namespace app {

// Builds everything under `root` (the playground's layout root, inactive until the playground
// opens). `main_camera` is the playing camera; null looks up eng::Camera::main().
void BuildPlaygroundLayout(eng::GameObject& root, eng::Camera* main_camera = nullptr);

// Template names registered by BuildPlaygroundLayout.
inline constexpr const char* kBallTemplate = "Playground/Ball";
inline constexpr const char* kShadowTemplate = "Playground/BallShadow";
inline constexpr const char* kTargetTemplate = "Playground/Target";
inline constexpr const char* kTrajectoryDotTemplate = "Playground/TrajectoryDot";

}  // namespace app
