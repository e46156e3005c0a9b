#include "game/shell/menu_controller.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/localization/localization_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/playground_base.h"
#include "game/shell/shooting_base.h"
#include "game/shell/wiring_check.h"

using Tesk::Audio::AudioControllerBase;

namespace {
using LanguageHandler = Tesk::Delegate<void(Languages::Language)>;
}

void MenuController::Bind(const Wiring& w) {
  ExitScreen = w.exit_screen;
  TapControlToggle = w.tap_control_toggle;
  LanguageControls = w.language_controls;
  HiddenSpot = w.hidden_spot;
  BestScoreTxt = w.best_score_text;
  PlayerNameTxt = w.player_name_text;
  Intro = w.intro;
  MainTheme = w.main_theme;
  MenuSource = w.menu_source;
  WiringCheck("MenuController").Require(w.exit_screen, "exit_screen").Report();
}

void MenuController::Init() {
  int best = eng::Prefs::GetInt("BestScore", 0);
  std::string name = eng::Prefs::GetString("Player", "Player");
  if (PlaygroundBase* playground = PlaygroundBase::Current()) {
    playground->BestScoreInt = best;
    playground->PlayerName = name;
  }
  ShowBestScore();
  Tesk::LocalizationManager::OnLanguageLoaded() +=
      LanguageHandler::Bind(this, &MenuController::ShowBestScore);
  if (PlayerNameTxt) PlayerNameTxt->text = name;
  // The intro plays once so that the theme can follow it. Both decode on threads of their own
  // and the intro starts in the first frame it is ready, so that neither the menu's first
  // frame nor the theme's start waits for a decoder.
  if (Intro) Intro->Preload();
  if (MainTheme) MainTheme->Preload();
  intro_waiting_ = true;
  // The routine ends with the menu: leaving it deactivates the layout.
  StartRoutine([](MenuController* self) -> eng::Routine {
    while (self->Intro && !self->Intro->ready()) co_await eng::NextFrame{};
    self->intro_waiting_ = false;
    self->intro_ = AudioControllerBase::PlayMusic(self->Intro, 1, false);
  }(this));
  ThemePending = true;
}

bool MenuController::IntroPlaying() const {
  if (intro_waiting_) return true;
  if (MenuSource) return MenuSource->isPlaying();
  return intro_ && intro_->IsPlaying();
}

void MenuController::Process() {
  if (ThemePending && !IntroPlaying()) {
    ThemePending = false;
    AudioControllerBase::PlayMusic(MainTheme, 1, true);
  }
}

void MenuController::ShowBestScore(Languages::Language) {
  if (!BestScoreTxt) return;
  std::string label = LocalizationManager::Instance()
                          ? LocalizationManager::Instance()->GetString("best_score")
                          : "";
  BestScoreTxt->text = label + ": " + std::to_string(eng::Prefs::GetInt("BestScore", 0));
}

void MenuController::Release() {
  Tesk::LocalizationManager::OnLanguageLoaded() -=
      LanguageHandler::Bind(this, &MenuController::ShowBestScore);
  HideExitScreen();
  if (TapControlToggle && ShootingBase::Current())
    ShootingBase::Current()->TapControl = TapControlToggle->isOn();
  intro_waiting_ = false;
  intro_.reset();
}

// The switch, the language controls and the hidden spot are interface controls beyond the
// touch dispatch, so the confirmation locks them.
void MenuController::LockControls(bool locked) {
  if (TapControlToggle) TapControlToggle->set_interactable(!locked);
  if (LanguageControls) LanguageControls->interactable = !locked;
  if (eng::GameObject* spot = HiddenSpot.get()) spot->SetActive(!locked);
}

void MenuController::ShowExitScreen() {
  if (ExitScreen) ExitScreen->SetActive(true);
  LockControls(true);
}

void MenuController::HideExitScreen() {
  if (ExitScreen) ExitScreen->SetActive(false);
  LockControls(false);
}

bool MenuController::IsExitScreenShown() const { return ExitScreen && ExitScreen->activeSelf(); }
