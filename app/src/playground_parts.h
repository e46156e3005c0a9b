// The pieces of the playground's content, built in turn by BuildPlaygroundLayout: what one
// piece needs from another travels in PlaygroundParts.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"

namespace eng {
class Camera;
class GameObject;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace eng

namespace app::playground {

struct PlaygroundParts {
  eng::GameObject* root = nullptr;
  eng::Camera* camera = nullptr;
  // The camera's view: half sizes and edges in world units, at build time.
  float half_width = 0, half_height = 0;
  float left() const { return -half_width; }
  float right() const { return half_width; }
  float bottom() const { return -half_height; }
  float top() const { return half_height; }
  // The grass surface the character stands on.
  float ground_y = 0;
  PlayerController* player = nullptr;
  PlaygroundController* playground = nullptr;
  // What each piece finds for the two controllers; they are bound once everything is built.
  PlayerController::Wiring player_wiring;
  PlaygroundController::Wiring playground_wiring;
  eng::GameObject* field = nullptr;  // the field plane's group: everything that scrolls
};

// A world sprite on `layer` at `order`; `path` is under assets/art.
eng::SpriteRenderer* WorldSprite(const char* name, const std::string& path, eng::Transform* parent,
                                 eng::Vec3 at, const char* layer, int order, float scale = 1);
const eng::Sprite* Art(const std::string& path);

// The world-space and screen-space interface: HUD, texts, gauges, panels and their buttons.
void BuildHud(PlaygroundParts& parts);
void BuildPanels(PlaygroundParts& parts);
// The control that opens the ball panel, and the panel; the win screen's reward button.
void BuildBallShop(PlaygroundParts& parts);
void BuildRewardButton(eng::GameObject* win_screen);

}  // namespace app::playground
