// The hidden menu's window: built over five frames behind a progress bar, on a simple canvas
// in the menu's scene, then left to the player until Close.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/diagnostics/hidden_information.h"
#include "framework/diagnostics/hidden_menu_extensions.h"
#include "framework/ui/canvas_constructor.h"

namespace eng {
class ScrollRect;
}

namespace Tesk {

class HiddenInformation::HiddenWindow : public CanvasConstructor {
 public:
  using Entry = Utility::HiddenMenuExtensions::Entry;
  static constexpr float rightScrollOffset = 25;
  static constexpr float singleControllLineHeight = 70;
  static constexpr int rowLandscape = 7;  // Utility extensions a row holds
  static constexpr int rowPortrait = 4;

  explicit HiddenWindow(std::string backToScene);
  ~HiddenWindow();
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  std::string backToSceneName;
  float safeAreaTopOffset = 0;
  eng::Handle<eng::RectTransform> mainContentTran;
  eng::Handle<eng::RectTransform> loadProgressRect;
  eng::Handle<eng::ScrollRect> mainScrollRect;
  eng::Handle<eng::GameObject> loadingOverlay;
  std::vector<const Entry*> extensions;

  float contentHeight = 0;
  int utilityRows = 0;  // rows the Utility extensions started
  bool built = false;

  // Calls the OnClosed extensions and loads the scene that was left (the first scene when
  // that one cannot load). The window goes with the menu's scene.
  void Close();

  // The information text: build, engine, framework and machine facts, then the BuildInfo
  // extensions' lines, without a trailing line feed.
  static std::string InformationText(const std::vector<const Entry*>& extensions);

 private:
  eng::Routine Build();
  void BuildContainer();
  void BuildInformation();
  void BuildTools();
  void BuildBlocks();
  void SetProgress(float right);
  void SetContentSize();
  std::vector<const Entry*> Of(Utility::HiddenMenuExtension type) const;

  eng::RoutineHandle routine_;
};

}  // namespace Tesk
