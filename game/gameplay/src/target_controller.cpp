/*
 * Builds and runs one target: a stick, a board at its top, a can on the board and a coin above.
 * Bind supplies the colliders that Init switches off, so it has to come first; Init then finds the
 * children and lays them out from one random stick scale. The arrival calls turn on colliders and
 * can physics, and the moving variant lets Update swing the scale between BottomScale and
 * TopScale. BoardY and CoinY derive the heights wherever the scale changes, so the parts stay
 * stacked. Update also removes the target once it is far past the left edge.
 */
#include "game/gameplay/target_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "game/shell/get_screen.h"
#include "game/shell/wiring_check.h"
#include "scene_cleanup.h"

namespace {

eng::Handle<eng::GameObject> Child(eng::Transform& parent, const char* path) {
  eng::Transform* t = parent.Find(path);
  return t ? t->gameObject() : nullptr;
}

// Accepts an empty handle, so callers test just the returned pointer.
eng::Rigidbody2D* BodyOf(const eng::Handle<eng::GameObject>& object) {
  return object ? object->GetComponent<eng::Rigidbody2D>() : nullptr;
}

}  // namespace

void TargetController::Bind(const Wiring& w) {
  CanCollider = w.can_collider;
  BoardCollider = w.board_collider;
  CoinCollider = w.coin_collider;
  WiringCheck("TargetController")
      .Require(w.can_collider, "can_collider")
      .Require(w.board_collider, "board_collider")
      .Require(w.coin_collider, "coin_collider")
      .Report();
}

void TargetController::Init() {
  Stick = Child(transform(), "Stick");
  Board = Child(transform(), "Board");
  Shadow = Child(transform(), "Shadow");
  Can = Child(transform(), "Board/Banka");
  Coin = Child(transform(), "coin");
  // Kinematic until arrival: with the colliders off, a dynamic can would have no board to rest on.
  if (auto* body = BodyOf(Can)) body->set_isKinematic(true);
  EnableColliders(false);
  SetUp();
}

float TargetController::SpriteHeight(const eng::Handle<eng::GameObject>& object) const {
  if (!object) return 0;
  auto* sr = object->GetComponent<eng::SpriteRenderer>();
  if (!sr || !sr->sprite) return 0;
  // Measured in the parent's units, where the height is used: under a scaled root the drawn
  // height would lift the can off its board and the coin far above it.
  const eng::Transform* parent = object->transform().parent();
  const float parent_scale = parent ? std::abs(parent->lossyScale().y) : 1.f;
  // A drawn height of 3 under a parent scaled by 2 gives 1.5. A zero scale yields 0 instead of a
  // division by zero.
  return parent_scale > 0 ? sr->bounds().size.y / parent_scale : 0;
}

float TargetController::BoardY(float k) const {
  // The template's stick is H = sprite height × root scale s high in the world, and the board
  // sits at H × k / s in the root's space: the root's scale cancels out.
  if (!Stick) return 0;
  auto* sr = Stick->GetComponent<eng::SpriteRenderer>();
  return sr && sr->sprite ? sr->sprite->size().y * k : 0;
}

float TargetController::CoinY(float board_y) const {
  // With the board at 3, a can 1 high and a coin 0.8 high, the coin sits at 3 + 1.25 + 1 = 5.25.
  return board_y + 1.25f * SpriteHeight(Can) + 1.25f * SpriteHeight(Coin);
}

void TargetController::SetUp() {
  auto* pc = PlayerController::Instance();
  // At least 1, because the next line takes a remainder by it.
  const int per_boss = pc ? std::max(pc->TargetsPerBoss, 1) : 1;
  // Counters divisible by per_boss get taller sticks: with 5 per boss, counter 10 draws from 0.7
  // and counter 11 from 0.3.
  const float low = pc && pc->TargetCounter % per_boss == 0 ? 0.7f : 0.3f;
  LayOut(eng::Random::Range(low, 1.5f));
}

void TargetController::LayOut(float k) {
  NewScale = k;
  CurrentScale = TopScale = NewScale;
  // The range for a moving target: a scale of 1.2 swings between 0.4 and 1.2.
  BottomScale = NewScale / 3;
  if (Shadow) Shadow->transform().SetLocalPosition({0, 0, 0.5f});
  if (Stick) {
    Stick->transform().SetLocalPosition({0, 0, 0});
    Stick->transform().SetLocalScale({1, NewScale, 1});
  }
  const float board_y = BoardY(NewScale);
  if (Board) Board->transform().SetLocalPosition({0, board_y, -0.1f});
  // The can is a child of the board, so its height leaves board_y out; the coin hangs from the
  // root and needs it.
  if (Can) Can->transform().SetLocalPosition({0, 0.75f * SpriteHeight(Can), -0.2f});
  if (Coin) Coin->transform().SetLocalPosition({0, CoinY(board_y), -0.2f});
}

void TargetController::ChangeSprite() {
  auto* pc = PlayerController::Instance();
  if (!pc || pc->CanSprites.empty()) return;
  // The last look is kept out of the draw.
  const int i = eng::Random::Range(0, int(pc->CanSprites.size()) - 1);
  if (Can)
    if (auto* sr = Can->GetComponent<eng::SpriteRenderer>())
      sr->sprite = pc->CanSprites[size_t(i)].Can;
  // Taken from the same entry as the sprite above, so the crushed look matches the can.
  pc->CrushedCan = pc->CanSprites[size_t(i)].CanCrushed;
}

void TargetController::EnableColliders(bool enable) {
  if (CanCollider) CanCollider->set_enabled(enable);
  if (BoardCollider) BoardCollider->set_enabled(enable);
  if (CoinCollider) CoinCollider->set_enabled(enable);
}

void TargetController::SetOnArriveSettings() {
  EnableColliders(true);
  // TargetPos is the can's world position at arrival, noted before physics can move it.
  if (Can && PlaygroundController::Instance())
    PlaygroundController::Instance()->TargetPos = Can->transform().position();
  if (auto* body = BodyOf(Can)) body->set_isKinematic(false);
}

void TargetController::SetOnArriveMovingSettings(float speed_factor) {
  SetOnArriveSettings();
  const eng::Color red{1, 0, 0, 1};
  if (Board)
    if (auto* sr = Board->GetComponent<eng::SpriteRenderer>())
      eng::Tweens::Tint(*sr, red, 2).SetLoops(12, eng::LoopType::Yoyo).SetEase(eng::Ease::OutQuint);
  if (Stick)
    if (auto* sr = Stick->GetComponent<eng::SpriteRenderer>())
      eng::Tweens::Tint(*sr, red, 2).SetLoops(16, eng::LoopType::Yoyo).SetEase(eng::Ease::OutQuint);
  MovingTarget = true;
  // Works on its own earlier result, so a second call compounds. A speed of 2 with factor 1.5
  // becomes 0.75; larger products stop at 1.
  MovingSpeed = std::min(MovingSpeed * speed_factor * 0.25f, 1.0f);
}

void TargetController::SetUpEasy() {
  NewScale = NewScale * 2 / 3;
  // Update continues from CurrentScale, so it must follow the shortened stick. TopScale and
  // BottomScale keep their values from LayOut: 1.2 drops to 0.8 inside a range of 0.4 to 1.2.
  CurrentScale = NewScale;
  const float board_y = BoardY(NewScale);
  if (Stick) eng::Tweens::ScaleY(Stick->transform(), NewScale, 0.7f);
  if (Board) eng::Tweens::LocalMoveY(Board->transform(), board_y, 0.7f);
  if (Coin) eng::Tweens::LocalMoveY(Coin->transform(), CoinY(board_y), 0.7f);
}

void TargetController::SetUpEasyMoving() {
  if (MovingSpeed > 0.0001f) MovingSpeed /= 2;
}

void TargetController::Update() {
  // Comes before the pause test below, so a paused target is still removed. Destroyed keeps
  // removal from starting twice.
  if (!Destroyed && transform().position().x < GetScreen::left() - 10) {
    RemoveSelf();
    return;
  }
  auto* pc = PlayerController::Instance();
  auto* pg = PlaygroundController::Instance();
  if (Destroyed || !MovingTarget || (pg && pg->PausePressed) || (pc && pc->CanHit)) return;
  const float dt = eng::Time::deltaTime();
  // The frame time doubles as the lerp share, so the visible parts trail CurrentScale: a frame of
  // 0.02 s closes 2% of the gap. The clamp stops a long frame from overshooting.
  const float f = eng::mathf::Clamp01(dt);
  CurrentScale += MovingSpeed * dt * float(ScaleDirection);
  if (Stick) {
    eng::Vec3 s = Stick->transform().localScale();
    s.y = eng::mathf::LerpUnclamped(s.y, CurrentScale, f);
    Stick->transform().SetLocalScale(s);
  }
  const float board_y = BoardY(CurrentScale);
  if (Board) {
    eng::Vec3 p = Board->transform().localPosition();
    p.y = eng::mathf::LerpUnclamped(p.y, board_y, f);
    Board->transform().SetLocalPosition(p);
    if (Coin && Can) {
      const eng::Vec3 to{p.x, CoinY(board_y), p.z};
      Coin->transform().SetLocalPosition(
          eng::mathf::Lerp(Coin->transform().localPosition(), to, f));
    }
  }
  // Sets the direction outright instead of flipping it, so several frames spent beyond a limit
  // still lead back into the range.
  if (CurrentScale < BottomScale) ScaleDirection = 1;
  if (CurrentScale > TopScale) ScaleDirection = -1;
}

void TargetController::RemoveSelf() {
  // Set before the fade, during which Update keeps running and would otherwise call this again.
  Destroyed = true;
  eng::Handle<eng::GameObject> self(gameObject());
  // The lambda holds its own handle, and is mutable because DestroyWithTweens clears that handle.
  // The list entry goes first, while the handle still matches it.
  auto finish = [self]() mutable {
    if (auto* pc = PlayerController::Instance()) {
      auto& list = pc->Targets;
      list.erase(std::remove(list.begin(), list.end(), self), list.end());
    }
    eng::log::Info("Banka Destroyed");
    DestroyWithTweens(self);
  };
  // A can knocked off belongs to the field now and goes its own way.
  if (Can && Can->transform().IsChildOf(&transform()))
    if (auto* sr = Can->GetComponent<eng::SpriteRenderer>()) {
      // Removal waits for the fade to complete; killing this tween earlier drops finish with it.
      eng::Tweens::Fade(*sr, 0, 0.4f).OnComplete(finish);
      return;
    }
  finish();
}

void TargetController::PauseTarget(bool pause) {
  if (Coin) {
    eng::log::Info(pause ? "Pause target True" : "Pause target False");
    if (auto* a = Coin->GetComponent<eng::Animator>()) a->speed = pause ? 0.f : 1.f;
  }
  auto* body = BodyOf(Can);
  if (!body) return;
  if (pause) {
    // A second pause finds the body already kinematic and skips this, so the saved velocities
    // aren't overwritten with zeros.
    if (!body->isKinematic()) {
      CanAngularVelocity = body->angularVelocity();
      CanVelocity = body->velocity();
      body->set_angularVelocity(0);
      body->set_velocity({0, 0});
      body->set_isKinematic(true);
    }
  } else {
    body->set_isKinematic(false);
    body->set_angularVelocity(CanAngularVelocity);
    body->set_velocity(CanVelocity);
  }
  body->set_collisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
}

// Covers the children too, such as the tints on Board and Stick and the fade on the can.
void TargetController::KillTweens() { KillTweensOfTree(*gameObject()); }

void TargetController::OnDestroy() { KillTweens(); }
