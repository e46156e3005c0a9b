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
#include "game/gameplay/gates_scr.h"
#include "game/gameplay/kick_hint.h"
#include "game/gameplay/playground_controller.h"
#include "scene_cleanup.h"
#include "game/shell/get_screen.h"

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

PlayerController::PlayerController() { Instance = this; }

PlayerController::~PlayerController() {
  if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Placement and the first shot.

void PlayerController::Init() {
  eng::log::Info("Init");
  const float left = GetScreen::left(), bottom = GetScreen::bottom();
  BallPosition = eng::Vec3(left + 4.0f, bottom + 1.7f, 0) + offset;

  SpawnATarget(false);
  SpawnABall();
  if (Boom) Boom->Stop();

  // The ball's measures come from the first live ball, still unrotated on its spot.
  float ball_height = 0;
  if (CurrentBallScr && CurrentBallScr->BallSR) {
    eng::Bounds b = CurrentBallScr->BallSR->bounds();
    ball_height = b.size.y;
    BallHalf = b.size.x * 0.5f;
  }
  if (AnglePos)
    AnglePos->transform().SetPosition(eng::Vec3(left + 4.0f, bottom + 1.7f - ball_height / 2, 0) +
                                      offset);

  Initialized = true;
  if (PlayerTransform)
    PlayerTransform->transform().SetPosition(eng::Vec3(left + 1.5f, bottom + 1.4f, 0) + offset);
  SetWind();

  num_trajectory_points = max_num_trajectory_points;
  DestroyDots();
  if (trajectory_group) {
    trajectory_points.reserve(size_t(std::max(max_num_trajectory_points, 0)));
    for (int i = 0; i < max_num_trajectory_points; ++i) {
      eng::GameObject* dot =
          eng::Templates::Instantiate(trajectory_point_template, &trajectory_group->transform());
      if (!dot) break;
      trajectory_points.emplace_back(dot);
    }
    trajectory_group->SetActive(false);
  }
  ShowAll(true);
  if (KickHint::Instance) KickHint::Instance->Begin();
}

void PlayerController::Start() {
  if (!sklt) return;
  sklt->state().SetAnimation(0, "idle", true);
  skeleton_listener_ = sklt->state().AddListener([this](const eng::TrackEvent& e) {
    if (e.type != eng::TrackEventType::Complete || e.entry->name() != "shot") return;
    StopFootsteps();
    if (sklt) sklt->state().SetAnimation(0, "idle", true);
  });
  listening_ = true;
  startPosiotion = sklt->transform().position();
}

void PlayerController::OnDestroy() {
  if (listening_ && sklt) sklt->state().RemoveListener(skeleton_listener_);
  listening_ = false;
  // Tweens on other objects call back into this one; none may outlive it.
  eng::Tweens::Kill(this);
  if (sklt) eng::Tweens::Kill(sklt->gameObject());
  if (PlayerTransform) eng::Tweens::Kill(PlayerTransform.get());
}

// ---------------------------------------------------------------------------------------------
// Aiming.

void PlayerController::KickTouchDown(eng::Vec2 point) {
  if (!Initialized) return;
  if (KickHint::Instance) KickHint::Instance->Touched();
  if (TapControll) {
    AngleGianing = true;
    Touched = true;
    return;
  }
  SetRandomPosition();
  start_point = point;
  Touched = true;
}

void PlayerController::KickTouchMove(eng::Vec2 point) {
  if (TapControll || !Initialized || !Touched) return;
  SetTrajectoryPoints(start_point, point);
  if (point.x < GetScreen::left() + 1 || point.x > GetScreen::right() - 1 ||
      point.y < GetScreen::bottom() + 1 || point.y > GetScreen::top() - 1) {
    ShowConers();
    LostFocus();
  }
}

void PlayerController::KickTouchUp(eng::Vec2 point) {
  if (!Initialized || !Touched) return;
  if (TapControll) {
    AngleGianing = false;
  } else {
    SetTrajectoryPoints(start_point, point);
    finish_point = point;
  }
  Touched = false;
  EnableKick = true;
}

void PlayerController::SetRandomPosition() {
  if (trajectory_group) trajectory_group->SetActive(true);
}

eng::Vec2 PlayerController::GetForceFrom(eng::Vec2 from_pos, eng::Vec2 to_pos) const {
  eng::Vec2 d = from_pos - to_pos;
  float length = d.Length();
  if (length > MaxDistance && length > 0) d = d * (MaxDistance / length);
  return d * power;
}

void PlayerController::SetTrajectoryPoints(eng::Vec2 start_pos, eng::Vec2 end_point) {
  if (!CurrentBallRB || CurrentBallRB->mass() <= 0) return;
  eng::Vec2 v = GetForceFrom(start_pos, end_point) / CurrentBallRB->mass();
  const float speed = v.Length();
  const float angle = std::atan2(v.y, v.x);
  const float step = 2 * eng::Time::fixedDeltaTime();
  const int n = std::min(num_trajectory_points, int(trajectory_points.size()));
  for (int k = 0; k < n; ++k) {
    eng::GameObject* dot = trajectory_points[size_t(k)].get();
    if (!dot) continue;
    const float t = float(k + 1) * step;
    dot->transform().SetPosition({BallPosition.x + speed * t * std::cos(angle),
                                  BallPosition.y + speed * t * std::sin(angle) - 9.81f * t * t / 2,
                                  0});
    const float scale = 0.1f - 0.05f * float(k) / float(num_trajectory_points);
    dot->transform().SetLocalScale({scale, scale, scale});
  }
}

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
  AngleGianing = false;
  LostFocus();
}

void PlayerController::LostFocus() {
  eng::log::Info("LostFocus ----------");
  Touched = false;
  if (trajectory_group) trajectory_group->SetActive(false);
  ParkDots();
}

void PlayerController::ShowConers() {
  if (conersActive) return;
  conersActive = true;
  for (auto& corner : Conors) {
    if (!corner) continue;
    eng::Tweens::Fade(*corner, 1, 0.5f).SetUpdate(eng::TweenClock::Unscaled);
    eng::Tweens::Fade(*corner, 0, 0.5f).SetDelay(1.0f).SetUpdate(eng::TweenClock::Unscaled);
  }
  eng::Tweens::DelayedCall(1.5f, [this] { conersActive = false; }).SetTarget(this);
}

// ---------------------------------------------------------------------------------------------
// Run-up and kick.

void PlayerController::Process() {
  if (AngleGianing) {
    if (AngleArrow > 90) Znak = -1;
    if (AngleArrow < 0) Znak = 1;
    AngleArrow += eng::Time::deltaTime() * GainSpeed * float(Znak);
    if (AngleImg) AngleImg->fillAmount = AngleArrow / 90;
  }
  if (!Initialized || Touched || !EnableKick) return;
  Initialized = false;
  EnableKick = false;
  if (PlayerAnimator) {
    PlayerAnimator->speed = 1.5f;
    PlayerAnimator->SetTrigger("Hit");
  }
  const eng::Vec3 r{BallPosition.x - 2 * BallHalf, BallPosition.y - BallHalf, BallPosition.z};
  Shot(r, 0.75f);
  if (PlayerTransform && (!sklt || sklt->gameObject() != PlayerTransform.get()))
    eng::Tweens::Move(PlayerTransform->transform(), r, 0.75f).SetEase(eng::Ease::Linear);
}

void PlayerController::Shot(eng::Vec3 point, float time) { RunSkeleton(point, time, "run", true); }
void PlayerController::MoveTo(eng::Vec3 point, float time) {
  RunSkeleton(point, time, "run", false);
}
void PlayerController::MoveToBack(eng::Vec3 point, float time) {
  RunSkeleton(point, time, "going_back", false);
}

void PlayerController::RunSkeleton(eng::Vec3 point, float time, const char* animation, bool kick) {
  if (Footsteps) Tesk::AudioController::PlaySound(Footsteps, Tesk::StreamGroup::FX, 1, false);
  auto arrived = [this, kick] {
    StopFootsteps();
    if (!kick) {
      if (sklt) sklt->state().SetAnimation(0, "idle", false);
      return;
    }
    if (sklt) sklt->state().SetAnimation(0, "shot", false);
    ActualKick();
    if (AngleImg) AngleImg->fillAmount = 0;
    if (PlayerAnimator) PlayerAnimator->speed = 1;
  };
  if (!sklt) {
    // Without a skeletal character the run-up still takes its time.
    eng::Tweens::DelayedCall(time, arrived, false).SetTarget(this);
    return;
  }
  sklt->state().SetAnimation(0, animation, true);
  eng::Tweens::Kill(sklt->gameObject());
  eng::Tweens::Move(sklt->transform(), point, time).SetEase(eng::Ease::Linear).OnComplete(arrived);
}

void PlayerController::StopFootsteps() {
  if (Footsteps) Tesk::Audio::AudioControllerBase::StopSound(Footsteps->name());
}

void PlayerController::ActualKick() {
  // One kick a shot: a ball already in flight is not kicked again.
  if (isHitting || Hitted) return;
  if (!CurrentBallRB) return;  // the ball went with a release
  isHitting = true;
  CurrentBallRB->set_isKinematic(false);
  if (TapControll) {
    ForceVector = {PlayerForce * (1 - AngleArrow / 90), PlayerForce * AngleArrow / 90};
    CurrentBallRB->AddForce(ForceVector, eng::ForceMode2D::Force);
  } else {
    ThrowBall(start_point, finish_point);
  }
  CurrentBallRB->set_angularVelocity(float(eng::Random::Range(-800, -300)));
  PlayRandom(BallHit);
  eng::Tweens::DelayedCall(0.1f, [this] {
    Hitted = true;
    isHitting = false;
  }).SetTarget(this);
}

void PlayerController::ThrowBall(eng::Vec2 from, eng::Vec2 to) {
  eng::log::Info("ThrowBall");
  if (!CurrentBallRB) return;
  CurrentBallRB->set_isKinematic(false);
  CurrentBallRB->AddForce(GetForceFrom(from, to), eng::ForceMode2D::Impulse);
  if (trajectory_group) trajectory_group->SetActive(false);
  ParkDots();
}

// ---------------------------------------------------------------------------------------------
// Wind.

void PlayerController::FormatWind(float wind, char* out, int size) {
  // nearbyint rounds half to even in the default rounding mode.
  float rounded = std::nearbyint(wind * 100.0f) / 100.0f;
  if (rounded == 0) rounded = 0;  // no "-0"
  auto [end, ec] = std::to_chars(out, out + size - 1, rounded);
  *(ec == std::errc() ? end : out) = '\0';
}

void PlayerController::ShowFlag(eng::GameObject& shown, eng::GameObject& hidden) {
  eng::Handle<eng::GameObject> show_h(&shown), hide_h(&hidden);
  auto reveal = [show_h, hide_h](bool swap) {
    if (!show_h) return;
    show_h->SetActive(true);
    auto* sprite = show_h->GetComponent<eng::SpriteRenderer>();
    auto enable = [show_h, hide_h, swap] {
      if (show_h)
        if (auto* a = show_h->GetComponent<eng::Animator>()) a->set_enabled(true);
      if (!swap || !hide_h) return;
      if (auto* a = hide_h->GetComponent<eng::Animator>()) a->set_enabled(false);
      hide_h->SetActive(false);
    };
    if (sprite)
      eng::Tweens::Fade(*sprite, 1, 0.3f).OnComplete(enable);
    else
      enable();
  };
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
    if (WindForce > 0) ShowFlag(*BlueFlag, *RedFlag);
    if (WindForce < 0) ShowFlag(*RedFlag, *BlueFlag);
    for (auto* flag : {RedFlag.get(), BlueFlag.get()})
      if (auto* a = flag->GetComponent<eng::Animator>()) a->speed = 0.5f;
  }
  auto* pg = PlaygroundController::Instance;
  if (pg && pg->WindForceTxt) {
    char buf[32];
    FormatWind(WindForce, buf, sizeof buf);
    pg->WindForceTxt->text = buf;
  }
}

void PlayerController::FixedUpdate() {
  if (Hitted && CurrentBall && CurrentBallRB) CurrentBallRB->AddForce({WindForce, 0});
}

// ---------------------------------------------------------------------------------------------
// The shot cycle.

void PlayerController::SpawnATarget(bool needMove) {
  ++TargetCounter;
  const float right = GetScreen::right(), bottom = GetScreen::bottom();
  const float r = eng::Random::Range(1.5f, right - 1);
  PrewTarget = CurrentTarget;
  eng::GameObject* target = eng::Templates::Instantiate(TargetTemplate, TransformOf(TargetParrent));
  if (!target) return;
  CurrentTarget = target;
  const float x = needMove ? 3 * right - r : right - r;
  target->transform().SetPosition(eng::Vec3(x, bottom + 1.5f, 0) + offset);
  if (needMove && PrewTarget)
    if (auto* prev = PrewTarget->GetComponent<GatesScr>(); prev && prev->BoardColl)
      prev->BoardColl->set_enabled(false);
  CurrentTargetScr = target->GetComponent<GatesScr>();
  target->SetActive(true);
  Targets.emplace_back(target);
  RealeseItems.emplace_back(target);
  if (!CurrentTargetScr) return;
  CurrentTargetScr->Init();
  CurrentTargetScr->ChangeSprite();
  if (!needMove) CurrentTargetScr->SetOnArriveSettings();
}

void PlayerController::SpawnABall() {
  DestroyWithTweens(CurrentBall);
  DestroyWithTweens(ShadowBall);
  CurrentBallScr.reset();
  CurrentBallRB.reset();
  eng::GameObject* ball = eng::Templates::Instantiate(BallTemplate, TransformOf(TargetParrent));
  if (!ball) return;
  CurrentBall = ball;
  if (eng::GameObject* shadow =
          eng::Templates::Instantiate(ShadowTemplate, TransformOf(TargetParrent))) {
    ShadowBall = shadow;
    shadow->transform().SetPosition(BallPosition);
  }
  CurrentBallScr = ball->GetComponent<BallController>();
  if (CurrentBallScr) CurrentBallScr->Initialize();
  if (auto* sprite = ball->GetComponent<eng::SpriteRenderer>()) {
    SetAlpha(*sprite, 0);
    eng::Tweens::Fade(*sprite, 1, 0.5f).OnComplete([this] {
      if (FireBall && CurrentBallScr) CurrentBallScr->LightFire();
    });
  }
}

void PlayerController::EndOfRound() {
  if (PlaygroundController::Instance) PlaygroundController::Instance->EndRound();
}

void PlayerController::ClearShotFlags() {
  CamPosX = 0;
  AngleArrow = 0;
  Reloading = false;
  Hitted = false;
  HittedBanka = false;
  if (PlaygroundController::Instance) PlaygroundController::Instance->ScoreMultiply = 1;
  if (Boom) Boom->Stop();
}

void PlayerController::ReloadNewTarget() {
  auto* pg = PlaygroundController::Instance;
  if (pg && pg->BallsInt <= 0) {
    EndOfRound();
    return;
  }
  if (ClearHit > 9) {
    FireBall = true;
    const int index = eng::Random::Range(0, int(ClearHitTexts.size()));
    if (eng::Random::Range(0, 100) < 30 && pg && !ClearHitTexts.empty())
      pg->ShowBonusMessage(ClearHitTexts[size_t(index)], 0.7f, true);
  }
  if (ClearHit > OldClearHit)
    num_trajectory_points = std::max(num_trajectory_points - 1, min_num_trajectory_points);
  if (ClearHit < OldClearHit)
    num_trajectory_points = std::min(num_trajectory_points + 1, max_num_trajectory_points);
  OldClearHit = ClearHit;

  SpawnATarget(true);
  SetWind();

  if (PlayerAnimator) {
    PlayerAnimator->speed = 1;
    PlayerAnimator->SetBool("Running", true);
  }
  const eng::Vec3 stand =
      eng::Vec3(GetScreen::left() + 1.5f, GetScreen::bottom() + 1.4f, 0) + offset;
  MoveTo(stand, Time4Reload);
  if (PlayerTransform && (!sklt || sklt->gameObject() != PlayerTransform.get()))
    eng::Tweens::Move(PlayerTransform->transform(), stand, Time4Reload);

  scroll_ = eng::Tweens::To<float>([this] { return CamPosX; },
                                   [this](float v) {
                                     CamPosX = v;
                                     if (CameraController::Instance)
                                       CameraController::Instance->MoveParalax();
                                   },
                                   2 * GetScreen::right(), Time4Reload)
                .SetEase(eng::Ease::InOutSine)
                .SetUpdate(eng::TweenClock::Fixed)
                .SetTarget(this)
                .OnComplete([this] {
                  if (PlayerAnimator) {
                    PlayerAnimator->SetBool("Running", false);
                    PlayerAnimator->speed = 1;
                  }
                  ClearShotFlags();
                  SpawnABall();
                  auto* pg = PlaygroundController::Instance;
                  if (eng::Random::Range(0, 100) < 30 && pg)
                    pg->ShowStatusMessage("hit_ball", 0.5f, false);
                  if (CurrentTargetScr) {
                    const int n = (pg ? pg->ScoreInt : 0) + 1;
                    const int per_boss = std::max(TargetsPerBoss, 1);
                    if (n % per_boss == 0)
                      CurrentTargetScr->SetOnArriveMoovingSettings(float(n / per_boss));
                    else
                      CurrentTargetScr->SetOnArriveSettings();
                  }
                  ShotReady();
                });
}

void PlayerController::ShotReady() {
  Initialized = true;
  if (PlaygroundController::Instance) PlayRandom(PlaygroundController::Instance->Whistle);
}

void PlayerController::ReloadNewShoot(bool MinusBall) {
  auto* pg = PlaygroundController::Instance;
  if (MinusBall && pg) pg->MinusBall();
  if (pg && pg->BallsInt <= 0) {
    EndOfRound();
    return;
  }
  num_trajectory_points = max_num_trajectory_points;
  FireBall = false;
  ClearHit = 0;
  if (CurrentTargetScr) {
    if (CurrentTargetScr->MoovingTarget)
      CurrentTargetScr->SetUpEasyMooving();
    else
      CurrentTargetScr->SetUpEasy();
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
    if (!sklt || sklt->gameObject() != PlayerTransform.get())
      eng::Tweens::Move(PlayerTransform->transform(), back, 0.7f)
          .SetEase(eng::Ease::InOutSine)
          .OnComplete(walked_back);
    else
      eng::Tweens::DelayedCall(0.7f, walked_back, false).SetTarget(this);
  }
  eng::Tweens::DelayedCall(0.7f, [this] {
    ClearShotFlags();
    SpawnABall();
    SetWind();
    Initialized = true;
    if (PlaygroundController::Instance)
      PlaygroundController::Instance->ShowStatusMessage("try_again", 0.5f, false);
    if (PlaygroundController::Instance) PlayRandom(PlaygroundController::Instance->Whistle);
  }).SetTarget(this);
}

void PlayerController::Release() {
  eng::Tweens::Kill(this);
  if (sklt) eng::Tweens::Kill(sklt->gameObject());
  if (PlayerTransform) eng::Tweens::Kill(PlayerTransform.get());
  StopFootsteps();
  FireBall = conersActive = isHitting = false;
  CamPosX = 0;
  AngleArrow = 0;
  Reloading = Hitted = HittedBanka = Initialized = Touched = EnableKick = AngleGianing = false;
  if (AngleImg) {
    eng::Tweens::Kill(AngleImg.get());
    AngleImg->fillAmount = 0;
  }
  ClearHit = 0;
  TargetCounter = 0;
  if (PlaygroundController::Instance) PlaygroundController::Instance->ScoreMultiply = 1;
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
  CurrentBallScr.reset();
  CurrentBallRB.reset();
  DestroyWithTweens(CurrentTarget);
  CurrentTargetScr.reset();
  PrewTarget.reset();
  for (auto& target : Targets) DestroyWithTweens(target);
  for (auto& item : RealeseItems) DestroyWithTweens(item);
  Targets.clear();
  RealeseItems.clear();

  for (auto& corner : Conors) {
    if (!corner) continue;
    eng::Tweens::Kill(corner.get());
    SetAlpha(*corner, 0);
  }
  DestroyDots();
  if (trajectory_group) trajectory_group->SetActive(false);
  if (sklt) {
    sklt->transform().SetPosition(startPosiotion);
    sklt->state().SetAnimation(0, "idle", true);
  }
  if (KickHint::Instance) KickHint::Instance->Stop();
  ShowAll(true);
}

void PlayerController::ShowAll(bool _value) {
  auto* pg = PlaygroundController::Instance;
  if (!pg || !pg->BallsPanelVisible) return;
  if (pg->PauseBuffer) pg->PauseBuffer->gameObject()->SetActive(_value);
  if (canvasUi) canvasUi->SetActive(_value);
  if (CurrentTarget) CurrentTarget->SetActive(_value);
  if (sklt) sklt->gameObject()->SetActive(_value);
  if (CurrentBall) CurrentBall->SetActive(_value);
}

float PlayerController::GetCurrentTargetLocalX() const {
  return CurrentTarget ? CurrentTarget->transform().localPosition().x : 0;
}

eng::Vec3 PlayerController::GetCurrentTargetPos() const {
  return CurrentTarget ? CurrentTarget->transform().position() : eng::Vec3{100, 100, 100};
}

void PlayerController::MakeBoom(eng::Vec3 position) {
  if (!Boom) return;
  Boom->transform().SetPosition(position);
  Boom->gameObject()->SetActive(true);
  Boom->Play();
}
