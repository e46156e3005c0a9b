/*
 * Sways an object by adding small sine and cosine steps to its local position on each unpaused
 * Update, with strengths drawn once in Start.
 */
#include "game/world/cloud_bobbing.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/shell/game_manager.h"

void CloudBobbing::Start() {
  using eng::Random::Range;
  factor1 = {Range(0.0f, 2.0f), Range(0.1f, 0.8f)};
  factor2 = {Range(0.1f, 2.0f), Range(0.0f, 2.0f)};
  bool menu = GameManager::Instance() && GameManager::Instance()->currentLayout == Scenes::Menu;
  // A larger divisor means smaller steps: a combined strength of 2 moves at most 0.005 per frame
  // at 400, but 0.002 at 1000.
  divisor = menu ? Range(400, 500) : Range(1000, 1300);
}

void CloudBobbing::Update() {
  if (GameManager::Instance() && GameManager::Instance()->paused) return;
  time += eng::Time::deltaTime();
  eng::Vec3 p = transform().localPosition();
  p.x += (std::sin(time) * factor1.x + std::sin(time) * factor1.y) / divisor;
  p.y += (std::cos(time) * factor2.x + std::cos(time) * factor2.y) / divisor;
  transform().SetLocalPosition(p);
}
