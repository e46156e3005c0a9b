// A small menu that steps the engine's graphics quality level and remembers it under
// "QualitySettingsLevel". It opens from a line of the hidden menu's tool area; leaving it
// applies the chosen level in full, the sprites' rasters included.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Button;
class RectTransform;
class Text;
class Transform;
}  // namespace eng

namespace Tesk {

// Adds the line that opens the quality settings menu to the hidden menu's tool area.
void QualitySettingsMenuLine(eng::Transform* tool_area);

class QualitySettingsMenu : public eng::Component {
 public:
  static constexpr std::string_view settingLevelPref = "QualitySettingsLevel";

  // The menu's own controls, built with it.
  struct Controls {
    eng::Handle<eng::Text> levelName;
    eng::Handle<eng::RectTransform> fillProgress;  // its right anchor shows the level
    eng::Handle<eng::Button> increaseLevel, decreaseLevel;
  };
  explicit QualitySettingsMenu(Controls controls) : controls_(controls) {}

  // Builds the menu over the service canvas; its close button destroys it.
  static QualitySettingsMenu* Open();
  // At start: switches the engine to the stored level (clamped into range) and adds
  // "quality_level" to the state dump.
  static void Install();
  // The stored level, clamped into the engine's levels; the engine's current one when none.
  static int StoredLevel(int levelCount);

  void IncreaseLevel();
  void DecreaseLevel();
  int targetLevel() const { return target_level_; }
  // The highest level index: the engine's levels less one, never below 0.
  int levelCount() const { return level_count_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Shown for a level: the engine's name, in the player's language.
  virtual std::string GetLevelName(int level) const;
  // The engine's quality levels; a menu for another source of levels overrides both.
  virtual int QualityLevelCount() const;
  virtual int CurrentLevel() const;
  virtual void SwitchLevel(int level, bool apply_expensive_changes);

 private:
  void ShowLevel(int level);

  Controls controls_;
  int target_level_ = 0;
  int level_count_ = 0;
};

}  // namespace Tesk
