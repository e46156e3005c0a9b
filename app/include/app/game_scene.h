// The game scene: its cameras, the fade cover, the touch dispatcher, the game manager, and the
// three layout roots (menu, playground, splash).
#pragma once

namespace eng {
class GameObject;
class Scene;
}

namespace app {

// Object layers of the game scene and the cameras that draw them.
struct GameSceneLayers {
  static constexpr int kWorld = 0;   // "Main Camera"
  static constexpr int kUi = 5;      // "GUI Camera": the game's world-space buttons
  static constexpr int kFade = 8;    // "Fade Camera", over the interface canvases
  static constexpr int kPopup = 9;   // "Popup Camera" and "Popup Canvas", over the interface
};

// The scene's registered name.
inline constexpr const char* kGameSceneName = "game";

void BuildGameScene(eng::Scene& scene);

// Layout contents, one builder each, under the layout's root (inactive while built).
void BuildMenuLayout(eng::GameObject& root);
void BuildSplashLayout(eng::GameObject& root);

}  // namespace app
