// The game's button: a touch target that shows an up and a down sprite, plays a click sound
// and performs the action of its type. A button of type Kick is the playground's kick area
// and feeds the shooting logic instead.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "game/shell/input_base.h"

namespace eng {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace eng

class ButtonController : public InputBase {
 public:
  enum class Button : int {
    Sounds = 0,
    Music = 1,
    Play = 2,
    Settings = 3,
    Pause = 4,
    Resume = 5,
    Menu = 6,
    Restart = 7,
    Kick = 9,
    Continue = 10,
    QuitYes = 11,
    QuitNo = 12,
    QHint = 13,
    PostScore = 14,
    LeaderboardPage = 15,
    PlayerScorePage = 16,
    LeaderBoardOpen = 17,
    RateNow = 18,
    RateLater = 19,
    MenuLeft = 20,
    MenuRight = 21,
  };

  Button type = Button::Settings;
  // Plain: [0] up, [1] down. Radio: [0], [1] while on and [2], [3] while off.
  std::vector<const eng::Sprite*> sprites;
  bool radio = false;
  bool is_enabled = true;  // the radio state
  eng::AudioClipPtr click_sound;
  eng::Handle<eng::SpriteRenderer> button_renderer;
  eng::Handle<eng::Image> button_image;
  bool new_ui = false;  // draw through button_image instead of the sprite renderer
  bool native_size = false;
  bool is_active = true;  // the enabled look; it does not block presses

  // The rate-me dialog's "later" action, set by the rate-me module when there is one; it
  // holds until the engine shuts down.
  static void SetRateLaterAction(void (*action)());

  void Init();
  void EnableButton(bool enable);
  void SetButtonState(bool enable);
  void SwitchRadio(bool enable) { is_enabled = enable; }
  void ButtonDown();
  void ButtonUp();
  void OnButtonPress();

  void SoundsButton();
  void MusicButton();
  void PlayButton();
  void SettingsButton() {}
  void MenuButton();
  void PauseButton();
  void ResumeButton() {}
  void RestartButton();
  void PostScoreButton() {}
  void LeaderboardPageButton() {}
  void PlayerScorePageButton() {}
  void ContinueButton() {}

  bool OnTouchDown(eng::Vec2 point) override;
  bool OnTouchMove(eng::Vec2 point) override;
  bool OnTouchUp(eng::Vec2 point) override;
  bool OnTouchExit(eng::Vec2 point) override;

  // Also used by the other button kinds: the point lies inside the object's 2D collider.
  static bool ContainsPoint(const eng::Component& button, eng::Vec2 point);
  // Plays `clip` as a button's click, or warns that the button has none.
  static void PlayClick(const eng::Component& button, const eng::AudioClipPtr& clip);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  int UpIndex() const;
  void ShowSprite(int index);
  void ToggleAllSounds();
  void ResumeIfInPlayground();
};
