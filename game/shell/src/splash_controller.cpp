/*
 * Two seconds after Init, moves to the menu layout if a game manager exists.
 */
#include "game/shell/splash_controller.h"

#include "game/shell/game_manager.h"

void SplashController::Init() {
  StartRoutine([]() -> eng::Routine {
    co_await eng::WaitSeconds{2};
    if (GameManager::Instance()) GameManager::Instance()->LayoutTransition(Scenes::Menu);
  }());
}
