#include "scenes.h"

#include "app/game_scene.h"
#include "app/service_panels.h"
#include "demo_scene.h"
#include "engine/core/scene.h"
#include "fade_screen.h"
#include "ui_kit_scene.h"

namespace app {

void RegisterScenes() {
  // The build's first scene; the game's scenes follow it.
  eng::SceneManager::Register("InitScene", BuildInitScene);
  eng::SceneManager::Register(kGameSceneName, BuildGameScene);
  eng::SceneManager::Register("demo", BuildDemoScene);
  eng::SceneManager::Register("ui-kit", BuildUiKitScene);
  RegisterServicePanels();
  RegisterFadeScreenTemplate();
}

}  // namespace app
