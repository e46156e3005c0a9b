// The layouts of the game scene, as the game manager names them.
#pragma once

enum class Scenes : int {
  None = 0,
  Menu = 1,
  Playground = 2,
  Splash = 3,
  HowToPlay = 4,
  LeaderBoard = 5,
};

// The value's name ("Menu", "Playground", ...); "None" for a value outside the list.
const char* ScenesName(Scenes scene);
