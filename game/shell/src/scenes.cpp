/*
 * Maps each layout value to a fixed string for logs and analytics; a value outside the enum falls
 * through to "None".
 */
#include "game/shell/scenes.h"

const char* ScenesName(Scenes scene) {
  switch (scene) {
    case Scenes::None:
      return "None";
    case Scenes::Menu:
      return "Menu";
    case Scenes::Playground:
      return "Playground";
    case Scenes::Splash:
      return "Splash";
    case Scenes::HowToPlay:
      return "HowToPlay";
    case Scenes::LeaderBoard:
      return "LeaderBoard";
  }
  return "None";
}
