// The shooting logic and the shot cycle of the playground: aiming on the kick area (drag or
// tap control) with a dotted trajectory preview, the character's run-up and kick, the wind,
// and the cycle that spawns targets and balls, scrolls to the next target after a hit,
// makes the target easier after a miss and ends the round when the balls run out.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/gameplay/can_sprite.h"
#include "game/shell/live_instance.h"
#include "game/shell/shooting_base.h"

namespace eng {
class Animator;
class AudioSource;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Rigidbody2D;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
}  // namespace eng

class BallController;
class TargetController;

class PlayerController final : public ShootingBase {
 public:
  // The scene references of the shooting logic. Required: what the shot cycle cannot run
  // without (the ball, target and preview-dot templates, the dots' parent, the field everything
  // scrolls with, and the can looks). Optional: what only shows or sounds.
  struct Wiring {
    std::string ball_template;
    std::string shadow_template;
    std::string target_template;
    std::string trajectory_dot_template;
    eng::GameObject* trajectory_group = nullptr;
    eng::GameObject* field = nullptr;
    std::vector<CanSprite> can_looks;
    eng::SkeletonAnimation* skeleton = nullptr;  // the kicking character
    eng::GameObject* player_anchor = nullptr;
    eng::GameObject* red_flag = nullptr;
    eng::GameObject* blue_flag = nullptr;
    eng::Image* wind_gauge_left = nullptr;
    eng::Image* wind_gauge_right = nullptr;
    eng::RectTransform* angle_gauge = nullptr;
    eng::Image* angle_fill = nullptr;
    eng::GameObject* controls_canvas = nullptr;
    std::vector<eng::SpriteRenderer*> corners;
    eng::ParticleSystem* boom = nullptr;
    eng::AudioSource* can_source = nullptr;
    std::vector<eng::AudioClipPtr> kick_sounds;
    std::vector<eng::AudioClipPtr> can_hit_sounds;
    std::vector<eng::AudioClipPtr> coin_sounds;
    std::vector<eng::AudioClipPtr> hit_cheer_sounds;
    std::vector<eng::AudioClipPtr> miss_sounds;
    eng::AudioClipPtr footsteps;
    std::vector<std::string> streak_texts;  // localization keys
  };

  static PlayerController* Instance() { return LiveInstance<PlayerController>::Get(); }

  // Added to every spawn and stand position computed from the screen edges.
  eng::Vec3 offset{0, 0.3f, 0};
  // Template names (eng::Templates): the ball (with BallController, tag "Ball", a child
  // "Fire" with a particle system) and its shadow (with BallShadow).
  std::string BallTemplate, ShadowTemplate;
  eng::Handle<eng::GameObject> ShadowBall, CurrentBall;
  // Template name of a goal target (TargetController with its children, see target_controller.h).
  std::string TargetTemplate;
  eng::Handle<eng::GameObject> CurrentTarget, PreviousTarget;
  // Wind flags, each with a sprite renderer and an animator.
  eng::Handle<eng::GameObject> RedFlag, BlueFlag;
  eng::Handle<BallController> CurrentBallController;
  eng::Handle<eng::Rigidbody2D> CurrentBallBody;
  eng::Handle<eng::ParticleSystem> Boom;  // the explosion of a fire ball
  // Everything that scrolls with the field is parented here (the field plane's object).
  eng::Handle<eng::GameObject> TargetParent;
  eng::Vec3 BallPosition;  // the ball's rest spot, world units
  eng::Vec2 ForceVector;   // the last tap-control force
  bool AngleGaining = false, Kicked = false, CanHit = false, Initialized = false, Touched = false,
       EnableKick = false, Reloading = false, FireBall = false;
  std::vector<eng::Handle<eng::GameObject>> Targets, ReleaseItems;
  std::vector<eng::Handle<eng::SpriteRenderer>> Corners;  // corner markers
  float AngleArrow = 0;                                   // tap-control angle, degrees
  float GainSpeed = 90;                                   // degrees per second
  float WindForce = 0;
  float PlayerForce = 300;  // tap-control force, newtons
  float ReloadSeconds = 1;  // seconds of the scroll after a hit
  float BallHalf = 0;       // half the ball's width, world units
  int ClearHit = 0, BallsPerLevel = 3, TargetCounter = 0, TargetsPerBoss = 5;
  const eng::Sprite* CrushedCan = nullptr;  // the live target's crushed can
  std::vector<std::string> ClearHitTexts;   // localization keys of the streak messages
  std::vector<eng::AudioClipPtr> KickSounds, CanHitSounds, CoinSounds, HitCheerSounds, MissSounds;
  eng::AudioClipPtr Footsteps;
  eng::Handle<eng::AudioSource> CanSource;  // a can-hit sound waits while it plays
  // The character's frame animation: trigger "Hit", bools "Running" and "WBack".
  eng::Handle<eng::Animator> PlayerAnimator;
  eng::Handle<eng::GameObject> PlayerTransform;  // the object whose transform runs
  eng::Handle<TargetController> CurrentTargetController;
  eng::Handle<eng::GameObject> trajectory_group;  // parent of the preview dots
  std::string trajectory_point_template;          // template name of one dot
  eng::Vec2 start_point, finish_point;            // touch-down and release, world units
  float MaxDistance = 3;                          // longest drag counted, world units
  int num_trajectory_points = 15, min_num_trajectory_points = 7, max_num_trajectory_points = 15;
  std::vector<eng::Handle<eng::GameObject>> trajectory_points;  // the pool of dots
  float power = 0.01f;                                          // impulse per world unit of drag
  std::vector<CanSprite> CanSprites;
  bool cornersActive = false, isKicking = false;
  // The two halves of the wind gauge (filled images).
  eng::Handle<eng::Image> WindImgRight, WindImgLeft;
  float MaxWindForce = 5;
  int SweepDirection = 1;  // tap-control sweep direction
  int PreviousClearHit = 0;
  eng::Handle<eng::RectTransform> AnglePos;  // the tap-control angle gauge
  eng::Handle<eng::GameObject> canvasUi;     // the playground's on-screen controls
  eng::Handle<eng::Image> AngleImg;          // the gauge's fill
  // The kicking character: track 0, animations "idle", "run", "going_back", "shot".
  eng::Handle<eng::SkeletonAnimation> skeleton;
  eng::Vec3 startPosition;

  // Takes the scene references; one warning names the required ones left empty.
  void Bind(const Wiring& wiring);

  // Shooting.
  void Init();
  void KickTouchDown(eng::Vec2 point) override;
  void KickTouchMove(eng::Vec2 point) override;
  void KickTouchUp(eng::Vec2 point) override;
  void KickTouchCancel() override;
  void ShowTrajectory();
  void SetTrajectoryPoints(eng::Vec2 start_pos, eng::Vec2 end_point);
  eng::Vec2 GetForceFrom(eng::Vec2 from_pos, eng::Vec2 to_pos) const;
  void LostFocus();
  void ShowCorners();
  void ActualKick();
  void ThrowBall(eng::Vec2 from, eng::Vec2 to);
  void SetWind();
  void Process();
  void MoveTo(eng::Vec3 point, float time);
  void MoveToBack(eng::Vec3 point, float time);
  void Shot(eng::Vec3 point, float time);

  // The shot cycle.
  void SpawnATarget(bool needMove);
  void SpawnABall();
  void ReloadNewTarget();
  void ReloadNewShot(bool lose_ball);
  void Release();
  void ShowAll(bool shown);
  float GetCurrentTargetLocalX() const;
  eng::Vec3 GetCurrentTargetPos() const;
  void MakeBoom(eng::Vec3 position);

  // The wind text as the playground shows it: rounded to 2 decimals, half to even.
  static void FormatWind(float wind, char* out, int size);

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void RunSkeleton(eng::Vec3 point, float time, const char* animation, bool kick);
  void ParkDots();
  void DestroyDots();
  void ShowFlag(eng::GameObject& shown, eng::GameObject& hidden);
  void EndOfRound();
  void StopFootsteps();
  void ShotReady();
  void ClearShotFlags();

  eng::Tween scroll_;  // the field's scroll after a hit
  int skeleton_listener_ = 0;
  bool listening_ = false;
  LiveInstance<PlayerController> live_{this};
};
