// The menu layout: loads the player's name and best score, plays the intro and then the theme,
// shows the quit confirmation, keeps its captions in the current language, and hands the
// control-mode switch to the shooting logic.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "framework/audio/playing_sound.h"
#include "framework/core/language.h"
#include "game/shell/base_controller.h"
#include "game/shell/live_instance.h"

namespace eng {
class AudioSource;
class CanvasGroup;
class Text;
class Toggle;
}  // namespace eng

class MenuController : public BaseController {
 public:
  // The scene references of the menu. Required: the quit confirmation, which the back key
  // shows and the quit buttons live on. Optional: the control-mode switch (the mode stays as
  // it is without it), the texts and the music.
  struct Wiring {
    eng::GameObject* exit_screen = nullptr;
    eng::Toggle* tap_control_toggle = nullptr;
    eng::CanvasGroup* language_controls = nullptr;  // the language button and its list
    eng::GameObject* hidden_spot = nullptr;         // the testers' hidden menu spot
    eng::Text* best_score_text = nullptr;
    eng::Text* player_name_text = nullptr;
    eng::AudioClipPtr intro;
    eng::AudioClipPtr main_theme;
    eng::AudioSource* menu_source = nullptr;  // the music source when left empty
  };

  static MenuController* Instance() { return LiveInstance<MenuController>::Get(); }

  // Takes the scene references; one warning names the required ones left empty.
  void Bind(const Wiring& wiring);

  // Watched to tell when the intro has finished; the music source when left unset.
  eng::Handle<eng::AudioSource> MenuSource;
  eng::AudioClipPtr Intro;      // the intro
  eng::AudioClipPtr MainTheme;  // the menu theme
  bool ThemePending = false;    // the theme has yet to start
  eng::Handle<eng::GameObject> ExitScreen;
  eng::Handle<eng::Toggle> TapControlToggle;  // on: tap control
  eng::Handle<eng::CanvasGroup> LanguageControls;
  eng::Handle<eng::GameObject> HiddenSpot;
  // The best score and the player's name as the menu shows them.
  eng::Handle<eng::Text> BestScoreTxt;
  eng::Handle<eng::Text> PlayerNameTxt;

  void Init() override;
  void Process() override;
  void Release() override;
  void ShowExitScreen();
  void HideExitScreen();
  bool IsExitScreenShown() const;

 private:
  bool IntroPlaying() const;
  // The best score's caption, in the language made current.
  void ShowBestScore(Languages::Language = Languages::Language::None);
  // The interface controls beyond the touch dispatch, which the confirmation locks.
  void LockControls(bool locked);

  Tesk::Audio::PlayingSoundPtr intro_;
  bool intro_waiting_ = false;  // for its decoding to end
  LiveInstance<MenuController> live_{this};
};
