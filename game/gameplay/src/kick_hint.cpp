/*
 * Shows a hand that repeats the aiming drag until the player first touches the field.
 * PlayerController calls Begin when the field is ready, Touched on a press and Stop on release of
 * the field.
 */
#include "game/gameplay/kick_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "framework/core/next_frame_call.h"
#include "game/gameplay/player_controller.h"

void KickHint::Begin() {
  // Clearing first keeps a second Begin from leaving two loops on the same hand.
  Stop();
  if (!Hand || eng::Prefs::GetInt(kShownKey, 0) != 0) return;
  const eng::Vec3 spot =
      PlayerController::Instance() ? PlayerController::Instance()->BallPosition : eng::Vec3{};
  const eng::Vec3 from = spot + eng::Vec3(dragFrom), to = spot + eng::Vec3(dragTo);
  Hand->SetActive(true);
  Hand->transform().SetPosition(from);
  showing_ = true;
  // Press, drag back, lift: the slingshot move, over and over.
  loop_ = eng::Tweens::NewSequence();
  loop_.Append(eng::Tweens::Scale(Hand->transform(), 0.85f, 0.25f));
  loop_.Append(eng::Tweens::Move(Hand->transform(), to, dragSeconds).SetEase(eng::Ease::InOutSine));
  loop_.Append(eng::Tweens::Scale(Hand->transform(), 1, 0.2f));
  loop_.AppendInterval(0.4f);
  loop_.AppendCallback([this] {
    // The start is worked out afresh for each round, so the hand follows a changed BallPosition.
    if (Hand) Hand->transform().SetPosition(spot_from());
  });
  loop_.SetLoops(-1, eng::LoopType::Restart).SetTarget(this);
}

eng::Vec3 KickHint::spot_from() const {
  const eng::Vec3 spot =
      PlayerController::Instance() ? PlayerController::Instance()->BallPosition : eng::Vec3{};
  return spot + eng::Vec3(dragFrom);
}

void KickHint::Touched() {
  // Only a touch made while the hand is showing stores the flag; a hint ended by Stop alone will
  // appear again.
  if (!showing_) return;
  Stop();
  eng::Prefs::SetInt(kShownKey, 1);
  Tesk::NextFrameCall::SavePrefs();
}

void KickHint::Stop() {
  showing_ = false;
  // The loop repeats without end, so it has to be killed explicitly.
  loop_.Kill();
  eng::Tweens::Kill(this);
  if (!Hand) return;
  eng::Tweens::Kill(Hand.get());
  Hand->SetActive(false);
}

void KickHint::OnDestroy() { Stop(); }
