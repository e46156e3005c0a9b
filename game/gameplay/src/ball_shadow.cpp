/*
 * Keeps a shadow with the current ball: Start caches the ball's sprite, then Update copies its
 * alpha and its world x. The shadow's y and z stay as they are, so it does not rise with the ball.
 */
#include "game/gameplay/ball_shadow.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/gameplay/player_controller.h"

void BallShadow::Start() {
  shadow = GetComponent<eng::SpriteRenderer>();
  if (auto* pc = PlayerController::Instance(); pc && pc->CurrentBall)
    ball = pc->CurrentBall->GetComponent<eng::SpriteRenderer>();
}

void BallShadow::Update() {
  auto* pc = PlayerController::Instance();
  if (!pc || !pc->CurrentBall) return;
  if (shadow && ball) shadow->color.a = ball->color.a;
  eng::Vec3 p = transform().position();
  p.x = pc->CurrentBall->transform().position().x;
  transform().SetPosition(p);
}
