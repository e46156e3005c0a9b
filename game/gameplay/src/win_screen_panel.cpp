/*
 * Forwards to the live playground, if any; Show ends the round only while the win screen is
 * flagged visible.
 */
#include "game/gameplay/win_screen_panel.h"

#include "game/gameplay/playground_controller.h"

void WinScreenPanel::Hide() {
  auto* pg = PlaygroundController::Instance();
  if (!pg) return;
  pg->isVisibleWinScreen = true;
  pg->HideWinScreen();
}

void WinScreenPanel::Show() {
  auto* pg = PlaygroundController::Instance();
  if (!pg || !pg->isVisibleWinScreen) return;
  pg->EndRound();
}
