#include "game/gameplay/balls_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"

namespace {
// No release made before or while the panel closes may kick afterwards.
void DropPendingRelease() {
  auto* pc = PlayerController::Instance();
  if (!pc) return;
  pc->Touched = true;
  pc->EnableKick = false;
}
}  // namespace

void BallsPanel::SetVisible(bool visible) {
  isVisible = visible;
  if (auto* pg = PlaygroundController::Instance()) pg->BallsPanelVisible = visible;
}

void BallsPanel::Show() {
  eng::log::Info("Show");
  auto* pg = PlaygroundController::Instance();
  // Not over the pause panel or the rate-me dialog, which own the screen while they show.
  if (!pg || !pg->isVisibleBallsPanel || pg->PausePressed || pg->RateMeShown()) return;
  eng::Tweens::Kill(gameObject());
  gameObject()->SetActive(true);
  eng::Tweens::LocalMoveY(transform(), 0, 0.01f).OnStart([this] {
    SetVisible(true);
    if (auto* pc = PlayerController::Instance()) pc->ShowAll(false);  // the field under the panel
    // The score and the wind gauge would stand over the panel's top.
    if (auto* playground = PlaygroundController::Instance()) playground->ShowCoveredHud(false);
  });
}

void BallsPanel::Hide() {
  eng::log::Info("Hide");
  eng::Tweens::Kill(gameObject());
  gameObject()->SetActive(false);
  // A panel that was not open has no field to bring back and no shot to guard.
  const bool was_open = isVisible;
  if (was_open) DropPendingRelease();
  eng::Tweens::LocalMoveY(transform(), hidden_y, 1).OnComplete([this, was_open] {
    if (was_open) {
      DropPendingRelease();
      if (auto* pc = PlayerController::Instance()) pc->ShowAll(true);
      // The win screen keeps them covered.
      auto* playground = PlaygroundController::Instance();
      if (playground && !playground->WinScreenShown()) playground->ShowCoveredHud(true);
    }
    SetVisible(false);
  });
}

void BallsPanel::OnDestroy() {
  eng::Tweens::Kill(gameObject());
  if (isVisible) SetVisible(false);
}
