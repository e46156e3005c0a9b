/*
 * Runs the shot cycle. Init sets up the first target and ball, touches record the aim, and Process
 * turns a release into a run-up that ends in the kick. When the ball is done, BallController calls
 * ReloadNewTarget after a hit or ReloadNewShot after a miss, and these prepare the next shot.
 * `Initialized` is the gate: it is true while a shot may be aimed and false from the run-up until
 * the next one is ready. Delayed steps are tied to objects whose tweens Release and OnDestroy
 * kill.
 */
#include "game/gameplay/player_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/audio/audio_controller.h"
#include "framework/audio/audio_controller_base.h"
#include "game/gameplay/ball_controller.h"
#include "game/gameplay/camera_controller.h"
#include "game/gameplay/kick_hint.h"
#include "game/gameplay/playground_controller.h"
#include "game/gameplay/target_controller.h"
#include "game/shell/get_screen.h"
#include "game/shell/wiring_check.h"
#include "scene_cleanup.h"

namespace {

void PlayRandom(const std::vector<eng::AudioClipPtr>& clips) {
  if (clips.empty()) return;
  Tesk::Audio::AudioControllerBase::PlayRandom(clips).Group(0).Volume(1).Loop(false).Start();
}

eng::Transform* TransformOf(const eng::Handle<eng::GameObject>& object) {
  return object ? &object->transform() : nullptr;
}

void SetAlpha(eng::SpriteRenderer& sprite, float alpha) { sprite.color.a = alpha; }

}  // namespace

void PlayerController::Bind(const Wiring& w) {
  BallTemplate = w.ball_template;
  ShadowTemplate = w.shadow_template;
  TargetTemplate = w.target_template;
  trajectory_point_template = w.trajectory_dot_template;
  trajectory_group = w.trajectory_group;
  TargetParent = w.field;
  CanSprites = w.can_looks;
  skeleton = w.skeleton;
  PlayerTransform = w.player_anchor;
  RedFlag = w.red_flag;
  BlueFlag = w.blue_flag;
  WindImgLeft = w.wind_gauge_left;
  WindImgRight = w.wind_gauge_right;
  AnglePos = w.angle_gauge;
  AngleImg = w.angle_fill;
  canvasUi = w.controls_canvas;
  Corners.assign(w.corners.begin(), w.corners.end());
  Boom = w.boom;
  CanSource = w.can_source;
  KickSounds = w.kick_sounds;
  CanHitSounds = w.can_hit_sounds;
  CoinSounds = w.coin_sounds;
  HitCheerSounds = w.hit_cheer_sounds;
  MissSounds = w.miss_sounds;
  Footsteps = w.footsteps;
  ClearHitTexts = w.streak_texts;
  // The references not named here are optional and may be empty, so the methods test them before
  // use.
  WiringCheck("PlayerController")
      .Require(!w.ball_template.empty(), "ball_template")
      .Require(!w.target_template.empty(), "target_template")
      .Require(!w.trajectory_dot_template.empty(), "trajectory_dot_template")
      .Require(w.trajectory_group, "trajectory_group")
      .Require(w.field, "field")
      .Require(!w.can_looks.empty(), "can_looks")
      .Report();
}

// ---------------------------------------------------------------------------------------------
// Placement and the first shot.

void PlayerController::Init() {
  eng::log::Info("Init");
  const float left = GetScreen::left(), bottom = GetScreen::bottom();
  // SpawnABall below puts the ball on this spot, so it must be set first.
  BallPosition = eng::Vec3(left + 4.0f, bottom + 1.7f, 0) + offset;

  // The target comes before the ball because BallController::Initialize copies CurrentTarget.
  SpawnATarget(false);
  SpawnABall();
  if (Boom) Boom->Stop();

  // The ball's measures come from the first live ball, still unrotated on its spot.
  float ball_height = 0;
  if (CurrentBallController && CurrentBallController->BallSprite) {
    eng::Bounds b = CurrentBallController->BallSprite->bounds();
    ball_height = b.size.y;
    BallHalf = b.size.x * 0.5f;
  }
  // The gauge sits at the ball's lower edge: a ball 0.6 high puts it 1.7 - 0.3 = 1.4 above the
  // bottom of the screen.
  if (AnglePos)
    AnglePos->transform().SetPosition(eng::Vec3(left + 4.0f, bottom + 1.7f - ball_height / 2, 0) +
                                      offset);

  Initialized = true;
  if (PlayerTransform)
    PlayerTransform->transform().SetPosition(eng::Vec3(left + 1.5f, bottom + 1.4f, 0) + offset);
  SetWind();

  num_trajectory_points = max_num_trajectory_points;
  // Dots from an earlier Init are removed, or the list would grow with each call.
  DestroyDots();
  if (trajectory_group) {
    trajectory_points.reserve(size_t(std::max(max_num_trajectory_points, 0)));
    for (int i = 0; i < max_num_trajectory_points; ++i) {
      eng::GameObject* dot =
          eng::Templates::Instantiate(trajectory_point_template, &trajectory_group->transform());
      // A shorter list is allowed: the loops over the dots stop at the smaller of the wanted count
      // and the list's size.
      if (!dot) break;
      trajectory_points.emplace_back(dot);
    }
    trajectory_group->SetActive(false);
  }
  ShowAll(true);
  if (KickHint::Instance()) KickHint::Instance()->Begin();
}

void PlayerController::Start() {
  if (!skeleton) return;
  skeleton->state().SetAnimation(0, "idle", true);
  skeleton_listener_ = skeleton->state().AddListener([this](const eng::TrackEvent& e) {
    if (e.type != eng::TrackEventType::Complete || e.entry->name() != "shot") return;
    // When the shot animation completes, the character returns to its idle loop.
    StopFootsteps();
    if (skeleton) skeleton->state().SetAnimation(0, "idle", true);
  });
  listening_ = true;
  // Release puts the character back here.
  startPosition = skeleton->transform().position();
}

void PlayerController::OnDestroy() {
  if (listening_ && skeleton) skeleton->state().RemoveListener(skeleton_listener_);
  listening_ = false;
  // Tweens on other objects call back into this one; none may outlive it.
  eng::Tweens::Kill(this);
  if (skeleton) eng::Tweens::Kill(skeleton->gameObject());
  if (PlayerTransform) eng::Tweens::Kill(PlayerTransform.get());
}

// ---------------------------------------------------------------------------------------------
// Aiming.

void PlayerController::KickTouchDown(eng::Vec2 point) {
  // Presses are ignored until the next shot is ready, which also protects the aim of a run-up in
  // progress.
  if (!Initialized) return;
  if (KickHint::Instance()) KickHint::Instance()->Touched();
  // In tap mode holding sweeps the angle and lifting fixes it; no drag points are recorded.
  if (TapControl) {
    AngleGaining = true;
    Touched = true;
    return;
  }
  ShowTrajectory();
  start_point = point;
  Touched = true;
}

void PlayerController::KickTouchMove(eng::Vec2 point) {
  if (TapControl || !Initialized || !Touched) return;
  SetTrajectoryPoints(start_point, point);
  // Dragging to within 1 unit of a screen edge drops the aim. LostFocus clears Touched, so lifting
  // the finger afterwards does not kick.
  if (point.x < GetScreen::left() + 1 || point.x > GetScreen::right() - 1 ||
      point.y < GetScreen::bottom() + 1 || point.y > GetScreen::top() - 1) {
    ShowCorners();
    LostFocus();
  }
}

void PlayerController::KickTouchUp(eng::Vec2 point) {
  if (!Initialized || !Touched) return;
  if (TapControl) {
    AngleGaining = false;
  } else {
    SetTrajectoryPoints(start_point, point);
    finish_point = point;
  }
  Touched = false;
  // The kick itself waits for Process, which needs Touched off and EnableKick on.
  EnableKick = true;
}

void PlayerController::ShowTrajectory() {
  if (trajectory_group) trajectory_group->SetActive(true);
}

// The force points opposite to the drag and grows with its length up to MaxDistance. With
// MaxDistance 3, a drag from (0, 0) to (-3, -4) gives (3, 4) of length 5, cut by 3/5 to (1.8, 2.4)
// and then multiplied by `power`.
eng::Vec2 PlayerController::GetForceFrom(eng::Vec2 from_pos, eng::Vec2 to_pos) const {
  eng::Vec2 d = from_pos - to_pos;
  float length = d.Length();
  if (length > MaxDistance && length > 0) d = d * (MaxDistance / length);
  return d * power;
}

void PlayerController::SetTrajectoryPoints(eng::Vec2 start_pos, eng::Vec2 end_point) {
  // The mass is a divisor below, so a body without any draws no curve.
  if (!CurrentBallBody || CurrentBallBody->mass() <= 0) return;
  // ThrowBall applies the same force as an impulse, so dividing by the mass gives the launch speed
  // and the dots start along the real path.
  eng::Vec2 v = GetForceFrom(start_pos, end_point) / CurrentBallBody->mass();
  const float speed = v.Length();
  const float angle = std::atan2(v.y, v.x);
  // Dots lie two physics steps apart in time: with a step of 0.02 they stand at 0.04, 0.08, 0.12
  // seconds and so on.
  const float step = 2 * eng::Time::fixedDeltaTime();
  const int n = std::min(num_trajectory_points, int(trajectory_points.size()));
  for (int k = 0; k < n; ++k) {
    eng::GameObject* dot = trajectory_points[size_t(k)].get();
    if (!dot) continue;
    const float t = float(k + 1) * step;
    // Plain projectile motion from the ball's spot, with no wind in it. At speed 10 straight up,
    // the dot for 0.04 seconds is 0.4 - 0.008 = 0.392 above the ball.
    dot->transform().SetPosition({BallPosition.x + speed * t * std::cos(angle),
                                  BallPosition.y + speed * t * std::sin(angle) - 9.81f * t * t / 2,
                                  0});
    // Dots shrink along the curve: with 10 of them the first is 0.1 and the last 0.1 - 0.045 =
    // 0.055.
    const float scale = 0.1f - 0.05f * float(k) / float(num_trajectory_points);
    dot->transform().SetLocalScale({scale, scale, scale});
  }
}

// Dots wait 2 units left of the screen, so showing the group on the next press does not flash the
// old curve.
void PlayerController::ParkDots() {
  const float x = GetScreen::left() - 2;
  const int n = std::min(num_trajectory_points, int(trajectory_points.size()));
  for (int k = 0; k < n; ++k)
    if (eng::GameObject* dot = trajectory_points[size_t(k)].get())
      dot->transform().SetPosition({x, 0, 0});
}

void PlayerController::DestroyDots() {
  for (auto& dot : trajectory_points) DestroyWithTweens(dot);
  trajectory_points.clear();
}

void PlayerController::KickTouchCancel() {
  if (!Touched) return;
  // Stops the tap mode's sweep too; EnableKick is not set, so a cancelled touch never becomes a
  // kick.
  AngleGaining = false;
  LostFocus();
}

void PlayerController::LostFocus() {
  eng::log::Info("LostFocus ----------");
  Touched = false;
  if (trajectory_group) trajectory_group->SetActive(false);
  ParkDots();
}

void PlayerController::ShowCorners() {
  // The flag covers the whole effect, 1 second of delay plus 0.5 of fading out, so repeated calls
  // do not stack fades.
  if (cornersActive) return;
  cornersActive = true;
  for (auto& corner : Corners) {
    if (!corner) continue;
    eng::Tweens::Fade(*corner, 1, 0.5f).SetUpdate(eng::TweenClock::Unscaled);
    eng::Tweens::Fade(*corner, 0, 0.5f).SetDelay(1.0f).SetUpdate(eng::TweenClock::Unscaled);
  }
  eng::Tweens::DelayedCall(1.5f, [this] { cornersActive = false; }).SetTarget(this);
}

// ---------------------------------------------------------------------------------------------
// Run-up and kick.

void PlayerController::Process() {
  if (AngleGaining) {
    // The direction turns only after a bound is passed, so the angle can go slightly over 90 or
    // under 0 for a frame before it swings back.
    if (AngleArrow > 90) SweepDirection = -1;
    if (AngleArrow < 0) SweepDirection = 1;
    AngleArrow += eng::Time::deltaTime() * GainSpeed * float(SweepDirection);
    if (AngleImg) AngleImg->fillAmount = AngleArrow / 90;
  }
  if (!Initialized || Touched || !EnableKick) return;
  // Both flags are cleared at once, so one release starts one run-up and touches are refused until
  // the next shot.
  Initialized = false;
  EnableKick = false;
  if (PlayerAnimator) {
    PlayerAnimator->speed = 1.5f;
    PlayerAnimator->SetTrigger("Hit");
  }
  // The character stops left of the ball and a little below its centre: for a ball at (-3, -3)
  // with BallHalf 0.3 that is (-3.6, -3.3).
  const eng::Vec3 r{BallPosition.x - 2 * BallHalf, BallPosition.y - BallHalf, BallPosition.z};
  Shot(r, 0.75f);
  // If the anchor is the skeleton's own object, RunSkeleton already moves it, and a second move
  // would compete for the same transform.
  if (PlayerTransform && (!skeleton || skeleton->gameObject() != PlayerTransform.get()))
    eng::Tweens::Move(PlayerTransform->transform(), r, 0.75f).SetEase(eng::Ease::Linear);
}

// The run-up is the one move that ends in a kick; MoveTo and MoveToBack end in the idle animation.
void PlayerController::Shot(eng::Vec3 point, float time) { RunSkeleton(point, time, "run", true); }
void PlayerController::MoveTo(eng::Vec3 point, float time) {
  RunSkeleton(point, time, "run", false);
}
void PlayerController::MoveToBack(eng::Vec3 point, float time) {
  RunSkeleton(point, time, "going_back", false);
}

void PlayerController::RunSkeleton(eng::Vec3 point, float time, const char* animation, bool kick) {
  if (Footsteps) Tesk::AudioController::PlaySound(Footsteps, Tesk::StreamGroup::FX, 1, false);
  // The arrival step is shared by both branches below, so the kick comes after `time` with or
  // without a skeleton.
  auto arrived = [this, kick] {
    StopFootsteps();
    if (!kick) {
      if (skeleton) skeleton->state().SetAnimation(0, "idle", false);
      return;
    }
    if (skeleton) skeleton->state().SetAnimation(0, "shot", false);
    ActualKick();
    if (AngleImg) AngleImg->fillAmount = 0;
    if (PlayerAnimator) PlayerAnimator->speed = 1;
  };
  if (!skeleton) {
    // Without a skeletal character the run-up still takes its time.
    eng::Tweens::DelayedCall(time, arrived, false).SetTarget(this);
    return;
  }
  skeleton->state().SetAnimation(0, animation, true);
  // An unfinished move is dropped first, so that two moves do not pull at the character together.
  eng::Tweens::Kill(skeleton->gameObject());
  eng::Tweens::Move(skeleton->transform(), point, time)
      .SetEase(eng::Ease::Linear)
      .OnComplete(arrived);
}

void PlayerController::StopFootsteps() {
  if (Footsteps) Tesk::Audio::AudioControllerBase::StopSound(Footsteps->name());
}

void PlayerController::ActualKick() {
  // One kick a shot: a ball already in flight is not kicked again.
  if (isKicking || Kicked) return;
  if (!CurrentBallBody) return;  // the ball went with a release
  // Covers the 0.1 seconds before Kicked turns on; together the two flags block a second kick for
  // the whole shot.
  isKicking = true;
  // The ball has been held kinematic since its spawn and would not answer to the force.
  CurrentBallBody->set_isKinematic(false);
  if (TapControl) {
    // The force is shared between the axes in proportion to the angle, not by sine and cosine.
    // With PlayerForce 400, an angle of 30 gives about (267, 133), and 90 gives (0, 400).
    ForceVector = {PlayerForce * (1 - AngleArrow / 90), PlayerForce * AngleArrow / 90};
    CurrentBallBody->AddForce(ForceVector, eng::ForceMode2D::Force);
  } else {
    ThrowBall(start_point, finish_point);
  }
  CurrentBallBody->set_angularVelocity(float(eng::Random::Range(-800, -300)));
  PlayRandom(KickSounds);
  // Wind and BallController's end-of-round checks both wait for Kicked, so they start 0.1 seconds
  // after the ball has left.
  eng::Tweens::DelayedCall(0.1f, [this] {
    Kicked = true;
    isKicking = false;
  }).SetTarget(this);
}

void PlayerController::ThrowBall(eng::Vec2 from, eng::Vec2 to) {
  eng::log::Info("ThrowBall");
  if (!CurrentBallBody) return;
  CurrentBallBody->set_isKinematic(false);
  // Uses the same formula as the dotted curve, which keeps the preview and the throw in agreement.
  CurrentBallBody->AddForce(GetForceFrom(from, to), eng::ForceMode2D::Impulse);
  if (trajectory_group) trajectory_group->SetActive(false);
  ParkDots();
}

// ---------------------------------------------------------------------------------------------
// Wind.

void PlayerController::FormatWind(float wind, char* out, int size) {
  // nearbyint rounds half to even in the default rounding mode.
  float rounded = std::nearbyint(wind * 100.0f) / 100.0f;
  if (rounded == 0) rounded = 0;  // no "-0"
  // to_chars writes no terminator, so one byte is held back for it; a failed conversion leaves an
  // empty string.
  auto [end, ec] = std::to_chars(out, out + size - 1, rounded);
  *(ec == std::errc() ? end : out) = '\0';
}

// Swaps the flags in sequence: the old one fades out for 0.3 seconds, then the new one is
// activated and fades in for 0.3. The callbacks keep handles because either flag may be gone by
// the time they run.
void PlayerController::ShowFlag(eng::GameObject& shown, eng::GameObject& hidden) {
  eng::Handle<eng::GameObject> show_h(&shown), hide_h(&hidden);
  auto reveal = [show_h, hide_h](bool swap) {
    if (!show_h) return;
    show_h->SetActive(true);
    auto* sprite = show_h->GetComponent<eng::SpriteRenderer>();
    auto enable = [show_h, hide_h, swap] {
      if (show_h)
        if (auto* a = show_h->GetComponent<eng::Animator>()) a->set_enabled(true);
      // With no swap there is nothing to switch off: the other flag was already inactive.
      if (!swap || !hide_h) return;
      if (auto* a = hide_h->GetComponent<eng::Animator>()) a->set_enabled(false);
      hide_h->SetActive(false);
    };
    if (sprite)
      eng::Tweens::Fade(*sprite, 1, 0.3f).OnComplete(enable);
    else
      enable();
  };
  // An active flag without a sprite cannot fade, so the swap is then made at once.
  if (hidden.activeSelf()) {
    if (auto* sprite = hidden.GetComponent<eng::SpriteRenderer>()) {
      eng::Tweens::Fade(*sprite, 0, 0.3f).OnComplete([reveal] { reveal(true); });
      return;
    }
    reveal(true);
    return;
  }
  reveal(false);
}

void PlayerController::SetWind() {
  WindForce = eng::Random::Range(-MaxWindForce, MaxWindForce);
  // The ratio runs from -1 to 1, and a zero maximum gives 0 instead of a division by zero. With
  // MaxWindForce 4 and WindForce -1 it is -0.25, so the left gauge fills to a quarter and the
  // right one empties.
  const float r = MaxWindForce != 0 ? WindForce / MaxWindForce : 0;
  if (WindImgRight && WindImgLeft) {
    if (r < 0) {
      eng::Tweens::Fill(*WindImgRight, 0, 0.3f);
      eng::Tweens::Fill(*WindImgLeft, -r, 0.5f);
    } else {
      eng::Tweens::Fill(*WindImgRight, r, 0.5f);
      eng::Tweens::Fill(*WindImgLeft, 0, 0.3f);
    }
  }
  if (RedFlag && BlueFlag) {
    // A wind of exactly 0 matches neither test and leaves the flags as they were.
    if (WindForce > 0) ShowFlag(*BlueFlag, *RedFlag);
    if (WindForce < 0) ShowFlag(*RedFlag, *BlueFlag);
    for (auto* flag : {RedFlag.get(), BlueFlag.get()})
      if (auto* a = flag->GetComponent<eng::Animator>()) a->speed = 0.5f;
  }
  auto* pg = PlaygroundController::Instance();
  if (pg && pg->WindForceTxt) {
    char buf[32];
    FormatWind(WindForce, buf, sizeof buf);
    pg->WindForceTxt->text = buf;
  }
}

void PlayerController::FixedUpdate() {
  // Wind pushes on each physics step of the flight and ends when RemoveBall resets CurrentBall.
  if (Kicked && CurrentBall && CurrentBallBody) CurrentBallBody->AddForce({WindForce, 0});
}

// ---------------------------------------------------------------------------------------------
// The shot cycle.

void PlayerController::SpawnATarget(bool needMove) {
  ++TargetCounter;
  const float right = GetScreen::right(), bottom = GetScreen::bottom();
  const float r = eng::Random::Range(1.5f, right - 1);
  PreviousTarget = CurrentTarget;
  eng::GameObject* target = eng::Templates::Instantiate(TargetTemplate, TransformOf(TargetParent));
  if (!target) return;
  CurrentTarget = target;
  // A scrolled-in target starts one scroll length, 2 * right, beyond its final place. With right
  // 7.5 and r 2.5 it starts at 20 and, after a scroll of 15, stands at 5.
  const float x = needMove ? 3 * right - r : right - r;
  target->transform().SetPosition(eng::Vec3(x, bottom + 1.5f, 0) + offset);
  // The old target's board goes dead as soon as its successor exists.
  if (needMove && PreviousTarget)
    if (auto* prev = PreviousTarget->GetComponent<TargetController>(); prev && prev->BoardCollider)
      prev->BoardCollider->set_enabled(false);
  CurrentTargetController = target->GetComponent<TargetController>();
  target->SetActive(true);
  Targets.emplace_back(target);
  ReleaseItems.emplace_back(target);
  if (!CurrentTargetController) return;
  CurrentTargetController->Init();
  CurrentTargetController->ChangeSprite();
  // The first target is already on screen and becomes live now; a scrolled-in one waits until
  // ReloadNewTarget's scroll completes.
  if (!needMove) CurrentTargetController->SetOnArriveSettings();
}

void PlayerController::SpawnABall() {
  DestroyWithTweens(CurrentBall);
  DestroyWithTweens(ShadowBall);
  // The old ball's component and body handles are dropped too, so nothing acts on them if the new
  // ball cannot be made.
  CurrentBallController.reset();
  CurrentBallBody.reset();
  eng::GameObject* ball = eng::Templates::Instantiate(BallTemplate, TransformOf(TargetParent));
  if (!ball) return;
  CurrentBall = ball;
  if (eng::GameObject* shadow =
          eng::Templates::Instantiate(ShadowTemplate, TransformOf(TargetParent))) {
    ShadowBall = shadow;
    shadow->transform().SetPosition(BallPosition);
  }
  CurrentBallController = ball->GetComponent<BallController>();
  // Initialize also fills CurrentBallBody through the player's instance; without it there is
  // nothing to kick.
  if (CurrentBallController) CurrentBallController->Initialize();
  if (auto* sprite = ball->GetComponent<eng::SpriteRenderer>()) {
    SetAlpha(*sprite, 0);
    eng::Tweens::Fade(*sprite, 1, 0.5f).OnComplete([this] {
      // The flame is lit only after the fade-in, and FireBall is read at that moment, so a streak
      // lost meanwhile lights nothing.
      if (FireBall && CurrentBallController) CurrentBallController->LightFire();
    });
  }
}

void PlayerController::EndOfRound() {
  if (PlaygroundController::Instance()) PlaygroundController::Instance()->EndRound();
}

void PlayerController::ClearShotFlags() {
  CamPosX = 0;
  AngleArrow = 0;
  // This reopens the latch in BallController::EndRound; left on, the next ball's round could not
  // end.
  Reloading = false;
  Kicked = false;
  CanHit = false;
  if (PlaygroundController::Instance()) PlaygroundController::Instance()->ScoreMultiply = 1;
  if (Boom) Boom->Stop();
}

void PlayerController::ReloadNewTarget() {
  auto* pg = PlaygroundController::Instance();
  // With no balls left, the round ends here and no new target is made.
  if (pg && pg->BallsInt <= 0) {
    EndOfRound();
    return;
  }
  // The tenth clean hit in a row turns on the burning ball.
  if (ClearHit > 9) {
    FireBall = true;
    const int index = eng::Random::Range(0, int(ClearHitTexts.size()));
    if (eng::Random::Range(0, 100) < 30 && pg && !ClearHitTexts.empty())
      pg->ShowBonusMessage(ClearHitTexts[size_t(index)], 0.7f, true);
  }
  // A growing streak takes one dot off the aiming curve, and a broken one gives one back, within
  // the minimum and maximum. Going from 2 to 3 clean hits turns 12 dots into 11; falling to 0
  // turns them back into 12.
  if (ClearHit > PreviousClearHit)
    num_trajectory_points = std::max(num_trajectory_points - 1, min_num_trajectory_points);
  if (ClearHit < PreviousClearHit)
    num_trajectory_points = std::min(num_trajectory_points + 1, max_num_trajectory_points);
  PreviousClearHit = ClearHit;

  SpawnATarget(true);
  SetWind();

  if (PlayerAnimator) {
    PlayerAnimator->speed = 1;
    PlayerAnimator->SetBool("Running", true);
  }
  const eng::Vec3 stand =
      eng::Vec3(GetScreen::left() + 1.5f, GetScreen::bottom() + 1.4f, 0) + offset;
  MoveTo(stand, ReloadSeconds);
  if (PlayerTransform && (!skeleton || skeleton->gameObject() != PlayerTransform.get()))
    eng::Tweens::Move(PlayerTransform->transform(), stand, ReloadSeconds);

  // CamPosX runs from 0 to 2 * right, and each step moves the parallax. The new ball, the target's
  // activation and the ready flag all wait for its end, so no shot can be aimed while the field is
  // moving.
  scroll_ = eng::Tweens::To<float>([this] { return CamPosX; },
                                   [this](float v) {
                                     CamPosX = v;
                                     if (CameraController::Instance())
                                       CameraController::Instance()->MoveParallax();
                                   },
                                   2 * GetScreen::right(), ReloadSeconds)
                .SetEase(eng::Ease::InOutSine)
                .SetUpdate(eng::TweenClock::Fixed)
                .SetTarget(this)
                .OnComplete([this] {
                  if (PlayerAnimator) {
                    PlayerAnimator->SetBool("Running", false);
                    PlayerAnimator->speed = 1;
                  }
                  // Flags go first, so the new ball does not start under the last shot's Reloading
                  // or Kicked.
                  ClearShotFlags();
                  SpawnABall();
                  auto* pg = PlaygroundController::Instance();
                  if (eng::Random::Range(0, 100) < 30 && pg)
                    pg->ShowStatusMessage("hit_ball", 0.5f, false);
                  if (CurrentTargetController) {
                    const int n = (pg ? pg->ScoreInt : 0) + 1;
                    // Keeps the remainder and the division below from using a divisor of 0.
                    const int per_boss = std::max(TargetsPerBoss, 1);
                    // A moving target comes whenever the next score is a multiple of the boss
                    // interval. With an interval of 5, score 9 gives n = 10 and a speed factor of
                    // 2, while score 7 gives n = 8 and an ordinary target.
                    if (n % per_boss == 0)
                      CurrentTargetController->SetOnArriveMovingSettings(float(n / per_boss));
                    else
                      CurrentTargetController->SetOnArriveSettings();
                  }
                  ShotReady();
                });
}

void PlayerController::ShotReady() {
  Initialized = true;
  if (PlaygroundController::Instance()) PlayRandom(PlaygroundController::Instance()->Whistle);
}

void PlayerController::ReloadNewShot(bool lose_ball) {
  auto* pg = PlaygroundController::Instance();
  // The loss is booked before the count is tested, so losing the last ball ends the round here.
  if (lose_ball && pg) pg->LoseBall();
  if (pg && pg->BallsInt <= 0) {
    EndOfRound();
    return;
  }
  // A miss restores the full aiming curve and ends both the fire and the streak.
  num_trajectory_points = max_num_trajectory_points;
  FireBall = false;
  ClearHit = 0;
  // The same target stays and is made easier, in the way that suits its kind.
  if (CurrentTargetController) {
    if (CurrentTargetController->MovingTarget)
      CurrentTargetController->SetUpEasyMoving();
    else
      CurrentTargetController->SetUpEasy();
  }
  if (PlayerAnimator) {
    PlayerAnimator->speed = 2.5f;
    PlayerAnimator->SetBool("WBack", true);
  }
  const eng::Vec3 back{GetScreen::left() + 1.0f, BallPosition.y - BallHalf, BallPosition.z};
  MoveToBack(back, 0.7f);
  if (PlayerTransform) {
    auto walked_back = [this] {
      if (!PlayerAnimator) return;
      PlayerAnimator->SetBool("WBack", false);
      PlayerAnimator->speed = 1;
    };
    // As in the run-up, an anchor shared with the skeleton is moved by RunSkeleton alone, so only
    // the animator's reset is scheduled.
    if (!skeleton || skeleton->gameObject() != PlayerTransform.get())
      eng::Tweens::Move(PlayerTransform->transform(), back, 0.7f)
          .SetEase(eng::Ease::InOutSine)
          .OnComplete(walked_back);
    else
      eng::Tweens::DelayedCall(0.7f, walked_back, false).SetTarget(this);
  }
  // The delay equals the walk back, so the new ball and wind arrive as the character reaches its
  // place.
  eng::Tweens::DelayedCall(0.7f, [this] {
    ClearShotFlags();
    SpawnABall();
    SetWind();
    Initialized = true;
    if (PlaygroundController::Instance())
      PlaygroundController::Instance()->ShowStatusMessage("try_again", 0.5f, false);
    if (PlaygroundController::Instance()) PlayRandom(PlaygroundController::Instance()->Whistle);
  }).SetTarget(this);
}

void PlayerController::Release() {
  // Pending steps are killed before anything is torn down; a reload finishing later would spawn a
  // ball into the released field.
  eng::Tweens::Kill(this);
  if (skeleton) eng::Tweens::Kill(skeleton->gameObject());
  if (PlayerTransform) eng::Tweens::Kill(PlayerTransform.get());
  StopFootsteps();
  FireBall = cornersActive = isKicking = false;
  CamPosX = 0;
  AngleArrow = 0;
  Reloading = Kicked = CanHit = Initialized = Touched = EnableKick = AngleGaining = false;
  if (AngleImg) {
    // The fill is set by hand after its tweens are killed, or a running one would overwrite the 0.
    eng::Tweens::Kill(AngleImg.get());
    AngleImg->fillAmount = 0;
  }
  ClearHit = 0;
  TargetCounter = 0;
  if (PlaygroundController::Instance()) PlaygroundController::Instance()->ScoreMultiply = 1;
  if (Boom) Boom->Stop();
  for (auto* flag : {RedFlag.get(), BlueFlag.get()}) {
    if (!flag) continue;
    KillTweensOfTree(*flag);
    if (auto* a = flag->GetComponent<eng::Animator>()) a->set_enabled(false);
    flag->SetActive(false);
  }
  if (WindImgRight) eng::Tweens::Kill(WindImgRight.get());
  if (WindImgLeft) eng::Tweens::Kill(WindImgLeft.get());

  DestroyWithTweens(CurrentBall);
  DestroyWithTweens(ShadowBall);
  CurrentBallController.reset();
  CurrentBallBody.reset();
  DestroyWithTweens(CurrentTarget);
  CurrentTargetController.reset();
  PreviousTarget.reset();
  for (auto& target : Targets) DestroyWithTweens(target);
  // Cans and coins that were moved from their targets to the field do not go with the targets and
  // are removed through this list.
  for (auto& item : ReleaseItems) DestroyWithTweens(item);
  Targets.clear();
  ReleaseItems.clear();

  for (auto& corner : Corners) {
    if (!corner) continue;
    eng::Tweens::Kill(corner.get());
    // A corner caught in mid-fade would stay partly visible once its tween is gone.
    SetAlpha(*corner, 0);
  }
  DestroyDots();
  if (trajectory_group) trajectory_group->SetActive(false);
  if (skeleton) {
    skeleton->transform().SetPosition(startPosition);
    skeleton->state().SetAnimation(0, "idle", true);
  }
  if (KickHint::Instance()) KickHint::Instance()->Stop();
  ShowAll(true);
}

void PlayerController::ShowAll(bool shown) {
  auto* pg = PlaygroundController::Instance();
  // Acts only while the balls panel counts as visible. BallsPanel therefore sets its flag before
  // hiding the field and clears it after showing the field again; at other times the call changes
  // nothing.
  if (!pg || !pg->BallsPanelVisible) return;
  if (pg->PausePanel) pg->PausePanel->gameObject()->SetActive(shown);
  if (canvasUi) canvasUi->SetActive(shown);
  if (CurrentTarget) CurrentTarget->SetActive(shown);
  if (skeleton) skeleton->gameObject()->SetActive(shown);
  if (CurrentBall) CurrentBall->SetActive(shown);
}

float PlayerController::GetCurrentTargetLocalX() const {
  return CurrentTarget ? CurrentTarget->transform().localPosition().x : 0;
}

eng::Vec3 PlayerController::GetCurrentTargetPos() const {
  // Without a target the answer lies far off the field, so BallController's tests for a ball that
  // has passed the target do not end the round.
  return CurrentTarget ? CurrentTarget->transform().position() : eng::Vec3{100, 100, 100};
}

void PlayerController::MakeBoom(eng::Vec3 position) {
  if (!Boom) return;
  // The effect is moved before it is activated and played, so it does not start at its previous
  // place.
  Boom->transform().SetPosition(position);
  Boom->gameObject()->SetActive(true);
  Boom->Play();
}
