// The playground layout: starts and ends a round, keeps its numbers (balls, score with its
// multiplier, coins, best score), shows the feedback texts, runs the pause panel and ends the
// round in the win screen or the rate-me panel. It drives the shooting logic and the weather
// each frame of play.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "framework/core/delegate.h"
#include "game/shell/live_instance.h"
#include "game/shell/playground_base.h"

namespace eng {
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Renderer;
class SpriteRenderer;
class Text;
}  // namespace eng

class CountUpText;

class PlaygroundController final : public PlaygroundBase {
 public:
  static PlaygroundController* Instance() { return LiveInstance<PlaygroundController>::Get(); }
  // Rounds finished since the engine started.
  static int RoundsFinished();
  // The new-best message has been shown; it shows once while the engine runs.
  static bool NewBestShown();

  // The scene references of the playground. Required: the numbers a round is played by (balls,
  // score, coins) and the screens that end it (the win screen and the rate-me panel).
  // Optional: what only shows or sounds.
  struct Wiring {
    eng::Text* balls_text = nullptr;
    eng::Text* score_text = nullptr;
    eng::Text* coins_text = nullptr;
    eng::GameObject* win_screen = nullptr;
    eng::GameObject* rate_me = nullptr;
    eng::Text* huge_score_text = nullptr;
    eng::GameObject* huge_score = nullptr;
    eng::Text* best_score_text = nullptr;
    eng::Text* message_text = nullptr;
    eng::Text* fever_text = nullptr;  // the bonus line
    eng::Text* goal_text = nullptr;
    eng::Text* score_adder_text = nullptr;
    eng::Text* wind_text = nullptr;
    eng::Text* win_score_text = nullptr;
    eng::Text* win_coins_text = nullptr;
    CountUpText* win_score_counter = nullptr;
    CountUpText* win_coins_counter = nullptr;
    eng::SpriteRenderer* win_dimmer = nullptr;
    std::vector<eng::GameObject*> win_screen_covers;
    eng::RectTransform* coins_panel = nullptr;
    eng::RectTransform* pause_panel = nullptr;
    eng::GameObject* pause_dimmer = nullptr;
    eng::Renderer* pause_caption = nullptr;
    eng::Image* ball_icon = nullptr;
    eng::ParticleSystem* coins_rain = nullptr;
    eng::ParticleSystem* balls_rain = nullptr;
    eng::AudioClipPtr background_music;
    eng::AudioClipPtr coin_shower;
    eng::AudioClipPtr win_screen_sound;
    std::vector<eng::AudioClipPtr> win_sounds;
    std::vector<eng::AudioClipPtr> whistles;
  };

  PlaygroundController();

  // Takes the scene references; one warning names the required ones left empty.
  void Bind(const Wiring& wiring);

  eng::Handle<eng::Text> BallsTxt, ScoreTxt, ScoreHugeTxt, CoinsTxt, WinScoreTxt, WinCoinsTxt,
      BestScoreTxt, MessageTxt, FeverTxt, GoalTxt, ScoreAdderTxt, WindForceTxt;
  eng::Handle<CountUpText> WinScoreCounter, WinCoinsCounter;
  int BallsInt = 0, ScoreInt = 0, CoinsInt = 0, ScoreMultiply = 1;
  eng::Handle<eng::SpriteRenderer> FadeWinScreen;  // the dimmer behind the win screen
  eng::Handle<eng::GameObject> WinScreen, PauseFade, HugeScore;
  eng::Handle<eng::RectTransform> CoinsPanel, PausePanel;  // sliding panels
  eng::Handle<eng::Renderer> pause_text;  // the pause caption, faded through its material
  eng::Handle<eng::Image> BallImg;
  eng::Handle<eng::ParticleSystem> CoinsRain, BallsRain;
  eng::AudioClipPtr BackgroundMusic, CoinShower;
  std::vector<eng::AudioClipPtr> WinSound, Whistle;
  eng::Vec3 TargetPos;   // the live can's world position
  float coinsTimer = 0;  // seconds since the coins panel last changed
  bool AdderOnScreen = false, CoinsPanelHidden = false, ShowingMessage = false;
  int CoinsForBall = 10;  // coins for the next bonus ball
  int CoinsForBallStep = 10;
  bool PauseInProgress = false;
  eng::Handle<eng::GameObject> RateMe;  // the rate-me panel
  float rate_me_thanks_seconds = 2;     // from a positive star to the win screen
  eng::AudioClipPtr WinScreenAudio;
  // Anchored positions of the sliding panels, canvas units.
  eng::Vec2 coins_open{0, 0}, coins_closed{0, 0}, pause_closed{-120, 0}, pause_opened{200, 0};
  bool isVisibleWinScreen = false, isVisibleBallsPanel = false;
  // The pieces of the screen-space HUD that would draw over the win screen or the rate-me panel
  // (interface canvases draw after the world): hidden while either shows.
  std::vector<eng::Handle<eng::GameObject>> WinScreenCovers;
  // The ball-selection panel is open (set by a ball shop); play stops while it is.
  bool BallsPanelVisible = false;

  // Layout operations.
  void Init() override;
  void Process() override;
  void Release() override;
  void Initialize();

  void ScoreUp(int score);
  void LoseBall();
  // Writes BallsInt into the ball text.
  void RefreshBallsText();
  void AddCoin(int num);
  void ShowBonusMessage(std::string_view message, float time, bool punch);
  void ShowStatusMessage(std::string_view message, float time, bool punch);
  void ShowGoal(std::string_view message);
  void ShowWinScreen();
  void HideWinScreen();
  void ShowRateMe();
  void HideRateMe();
  void ShowPause(bool show) override;
  void CountWinNumbers(int start_score, int start_coins);
  // The end-of-round choice: the rate-me panel at the third and sixth time the win screen is
  // due while the player's evaluation is still open, else the win screen; counts the round.
  void EndRound();
  // The win screen's or the rate-me panel's state, for the dump and tests.
  bool WinScreenShown() const { return win_screen_shown_; }
  // Shows or hides the HUD parts a panel over the field covers (the score, the wind gauge).
  void ShowCoveredHud(bool shown);
  bool RateMeShown() const;

 protected:
  void OnDestroy() override;

 private:
  void ScoreAdder(const std::string& message);
  void CoinsArrived();
  void BonusBallAnimation();
  void PlusBallEffect();
  void WriteInt(const eng::Handle<eng::Text>& text, int value);
  void ShowMessage(eng::Text& text, std::string_view message, float time, bool punch, int angle,
                   float rotation_vibrato, bool bonus);
  void RegisterDump();
  // Adds the round's coins to the stored total.
  void StoreRoundCoins();
  void RateMeStarChosen(bool positive, float x);
  void RateMeClosed(bool positive);
  // Ends listening to the panel's answers and the pending thanks, and hides the dialog.
  void StopRateMeAnswers();
  Tesk::Delegate<void(bool, float)> StarHandler();
  Tesk::Delegate<void(bool)> CloseHandler();

  bool win_screen_shown_ = false;
  bool coins_stored_ = false;
  bool listening_rate_me_ = false;
  eng::Tween rate_me_thanks_;
  bool bonus_running_ = false;
  float bonus_progress_ = 0;  // the bonus-ball animation's timer, 0..1
  LiveInstance<PlaygroundController> live_{this};
};
