/*
 * Keeps a round's score, coins and balls, and drives the HUD texts, the pause and the panels that
 * end the round. Init starts a round, Process steps it, ScoreUp, AddCoin and LoseBall change its
 * numbers, EndRound finishes it and Release clears it for the next one. Counters that outlive the
 * controller sit in a process-wide record, while the best score and the coin total go to Prefs.
 * Most effects are tweens that run on after the method returns, so busy flags refuse a second
 * start until a completion callback clears them.
 */
#include "game/gameplay/playground_controller.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/core/next_frame_call.h"
#include "framework/platform_services/rate_me_module.h"
#include "framework/platform_services/rate_me_star_script.h"
#include "game/gameplay/ball_shop.h"
#include "game/gameplay/bonus_ring.h"
#include "game/gameplay/camera_controller.h"
#include "game/gameplay/count_up_text.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/target_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/get_screen.h"
#include "game/shell/ui_text_localization.h"
#include "game/shell/wiring_check.h"
#include "game/world/weather_controller.h"
#include "saturating_add.h"

using Tesk::Audio::AudioControllerBase;
using Tesk::RateMePlugin::RateMeModule;
using Tesk::RateMePlugin::StarScript;

namespace {

// Saved values are found by this exact string. Under another key the read in Initialize falls back
// to 0 and the stored best is no longer picked up.
constexpr const char* kBestScoreKey = "BestScore";
constexpr const char* kCoinsKey = "Coins";

// What outlives one playground: the rounds it finished, the times the win screen was due (a
// positive rating moves it past the rate-me rounds) and whether a new best was announced.
struct RoundRecord {
  int rounds_finished = 0;
  int win_screens_due = 0;
  bool new_best_shown = false;
};
// Returns a reference into process-wide storage, so changes made through it are seen by the next
// playground as well.
RoundRecord& Record() { return eng::ProcessState::Get<RoundRecord>(); }

// A clip that was not wired is skipped silently, so callers need no check of their own.
void PlayFx(const eng::AudioClipPtr& clip) {
  if (clip) AudioControllerBase::Play(std::vector<eng::AudioClipPtr>{clip}).Group(0).Start();
}

void PlayRandomFx(const std::vector<eng::AudioClipPtr>& clips) {
  if (!clips.empty()) AudioControllerBase::PlayRandom(clips).Group(0).Start();
}

// The outline has a colour of its own, so changing the text's alpha alone would leave the outline
// visible around an invisible text.
void SetTextAlpha(eng::Text& text, float alpha) {
  text.color.a = alpha;
  if (auto* outline = text.GetComponent<eng::Outline>()) outline->effectColor.a = alpha;
}

void ResetPlacement(eng::Transform& t, float scale) {
  t.SetLocalScale({scale, scale, scale});
  t.SetLocalRotation(0);
}

// A text without the localization component is left as it is, so callers that need the raw message
// shown must also write it to the text themselves.
void SetKey(eng::Text& text, std::string_view key) {
  if (auto* loc = text.GetComponent<UITextLocalization>()) loc->UpdateKey(key);
}

// Fades the text and its outline together.
void FadeText(eng::Sequence& seq, eng::Text& text, float alpha, float seconds, bool join) {
  // The join flag places only the text's fade in the sequence. The outline's fade is joined to it
  // in either case, so both run over the same stretch.
  eng::Tween fade = eng::Tweens::Fade(text, alpha, seconds);
  join ? seq.Join(fade) : seq.Append(fade);
  if (auto* outline = text.GetComponent<eng::Outline>())
    seq.Join(eng::Tweens::Fade(*outline, alpha, seconds));
}

// Tweens are killed by target, and those on a text may be registered under the component, its game
// object or its outline. Leaving one out could let an old fade fight with the message that starts
// next.
void KillTextTweens(eng::Text& text) {
  eng::Tweens::Kill(&text);
  eng::Tweens::Kill(text.gameObject());
  if (auto* outline = text.GetComponent<eng::Outline>()) eng::Tweens::Kill(outline);
}

}  // namespace

PlaygroundController::PlaygroundController() {
  RegisterDump();
  BallShop::RegisterDump();
}

// Copies the wiring into the members. Only the five fields named at the end are reported when
// missing; the methods still test their handles for null before use, so a playground without an
// optional part skips that effect.
void PlaygroundController::Bind(const Wiring& w) {
  BallsTxt = w.balls_text;
  ScoreTxt = w.score_text;
  CoinsTxt = w.coins_text;
  WinScreen = w.win_screen;
  RateMe = w.rate_me;
  ScoreHugeTxt = w.huge_score_text;
  HugeScore = w.huge_score;
  BestScoreTxt = w.best_score_text;
  MessageTxt = w.message_text;
  FeverTxt = w.fever_text;
  GoalTxt = w.goal_text;
  ScoreAdderTxt = w.score_adder_text;
  WindForceTxt = w.wind_text;
  WinScoreTxt = w.win_score_text;
  WinCoinsTxt = w.win_coins_text;
  WinScoreCounter = w.win_score_counter;
  WinCoinsCounter = w.win_coins_counter;
  FadeWinScreen = w.win_dimmer;
  WinScreenCovers.assign(w.win_screen_covers.begin(), w.win_screen_covers.end());
  CoinsPanel = w.coins_panel;
  PausePanel = w.pause_panel;
  PauseFade = w.pause_dimmer;
  pause_text = w.pause_caption;
  BallImg = w.ball_icon;
  CoinsRain = w.coins_rain;
  BallsRain = w.balls_rain;
  BackgroundMusic = w.background_music;
  CoinShower = w.coin_shower;
  WinScreenAudio = w.win_screen_sound;
  WinSound = w.win_sounds;
  Whistle = w.whistles;
  WiringCheck("PlaygroundController")
      .Require(w.balls_text, "balls_text")
      .Require(w.score_text, "score_text")
      .Require(w.coins_text, "coins_text")
      .Require(w.win_screen, "win_screen")
      .Require(w.rate_me, "rate_me")
      .Report();
}

int PlaygroundController::RoundsFinished() { return Record().rounds_finished; }
bool PlaygroundController::NewBestShown() { return Record().new_best_shown; }

void PlaygroundController::OnDestroy() {
  StopRateMeAnswers();
  // Stops the tweens that were given this controller as target, such as the bonus animation and
  // the delayed calls. Their callbacks write to its members and must not run once it is gone.
  eng::Tweens::Kill(this);
  // Registers a section of the same name that yields a JSON null, in place of the one describing a
  // live round.
  eng::Engine::AddDumpSection("round", [] { return nlohmann::json(); });
}

// ---------------------------------------------------------------------------------------------
// The round.

void PlaygroundController::Init() {
  Initialize();
  isVisibleWinScreen = false;
  isVisibleBallsPanel = true;
}

// Sets up the numbers and texts first, then the camera, player and weather. CoinsForBall is not
// reset here but in Release, so a round that follows another without Release would keep the raised
// threshold.
void PlaygroundController::Initialize() {
  eng::log::Info("#### INIT");
  CoinsInt = 0;
  ScoreInt = 0;
  ScoreMultiply = 1;
  win_screen_shown_ = false;
  coins_stored_ = false;
  if (HugeScore) HugeScore->SetActive(false);
  auto* pc = PlayerController::Instance();
  // Without a player controller the round starts with 0 balls instead of failing.
  BallsInt = pc ? pc->BallsPerLevel : 0;
  WriteInt(BallsTxt, BallsInt);
  WriteInt(ScoreTxt, ScoreInt);
  WriteInt(CoinsTxt, CoinsInt);
  if (WindForceTxt && pc) {
    char buf[32];
    PlayerController::FormatWind(pc->WindForce, buf, sizeof buf);
    WindForceTxt->text = buf;
  }
  BestScoreInt = eng::Prefs::GetInt(kBestScoreKey, 0);
  WriteInt(BestScoreTxt, BestScoreInt);

  // Rings stand on the field for good; each round gets their bonuses afresh.
  if (self) {
    std::vector<BonusRing*> rings;
    self->GetComponentsInChildren<BonusRing>(rings, true);
    for (BonusRing* ring : rings) ring->Collided = false;
  }

  if (CameraController::Instance()) CameraController::Instance()->Init();
  if (pc) pc->Init();
  if (WeatherController::Instance()) WeatherController::Instance()->Init();
  if (BackgroundMusic) AudioControllerBase::PlayMusic(BackgroundMusic, 1, true);
  if (PausePanel) PausePanel->set_anchoredPosition(pause_closed);
  if (CoinsPanel) CoinsPanel->set_anchoredPosition(coins_closed);
}

void PlaygroundController::Process() {
  coinsTimer += eng::Time::deltaTime();
  if (PausePressed || BallsPanelVisible) return;
  if (PlayerController::Instance()) PlayerController::Instance()->Process();
  if (WeatherController::Instance()) WeatherController::Instance()->Process();
  // The panel stays open for two seconds after the last coin has arrived. CoinsPanelHidden is set
  // before the slide starts, so the slide is launched once and not again on each later step.
  if (coinsTimer > 2 && !CoinsPanelHidden) {
    CoinsPanelHidden = true;
    if (CoinsPanel) eng::Tweens::AnchorPos(*CoinsPanel, coins_closed, 1).SetEase(eng::Ease::InCirc);
  }
}

// Puts the scene back to its state between rounds: panels parked, dimmers transparent, rate-me
// handlers removed, tweens killed. CoinsInt and BallsInt keep their values until Initialize sets
// them.
void PlaygroundController::Release() {
  isVisibleBallsPanel = false;
  // The first bonus ball of a round costs one step. With a step of 10 the thresholds run 10, 20,
  // 30 as the bonus animations complete.
  CoinsForBall = CoinsForBallStep;
  ScoreInt = 0;
  if (PlayerController::Instance()) PlayerController::Instance()->Release();
  if (CameraController::Instance()) CameraController::Instance()->Release();
  if (CoinsRain) CoinsRain->Stop();
  if (BallsRain) BallsRain->Stop();
  if (PauseFade) {
    if (auto* sr = PauseFade->GetComponent<eng::SpriteRenderer>()) sr->color.a = 0;
    PauseFade->SetActive(false);
  }
  if (pause_text && pause_text->material) pause_text->material->color.a = 0;
  // Height 12 is the resting place of the win screen: ShowWinScreen drops it from there to 0 and
  // HideWinScreen lifts it back.
  if (WinScreen) WinScreen->transform().SetPosition({0, 12, 0});
  if (FadeWinScreen) {
    FadeWinScreen->color.a = 0;
    FadeWinScreen->gameObject()->SetActive(false);
  }
  StopRateMeAnswers();
  if (RateMe) RateMe->SetActive(false);
  win_screen_shown_ = false;
  ShowCoveredHud(true);
  PausePressed = false;
  PauseInProgress = false;
  for (auto* text : {MessageTxt.get(), GoalTxt.get(), ScoreAdderTxt.get()}) {
    if (!text) continue;
    SetTextAlpha(*text, 0);
    text->transform().SetLocalScale({1, 1, 1});
  }
  coinsTimer = 0;
  CoinsPanelHidden = true;
  if (BallsTxt) BallsTxt->transform().SetLocalRotation(0);
  // This takes no target, so it is not limited to the tweens of this controller. It has to come
  // before the flags below are cleared, because from here on no callback is left that would do it.
  eng::Tweens::KillAll();
  // The animations cut short here never clear their busy flags themselves.
  AdderOnScreen = false;
  ShowingMessage = false;
  bonus_running_ = false;
  // The tint started by PlusBallEffect may have been cut halfway, so the colour is set outright.
  if (BallImg) BallImg->color = eng::Color::White();
}

// To be called once per round: only the coins are guarded against a second call, while both
// counters in the record go up each time.
void PlaygroundController::EndRound() {
  StoreRoundCoins();
  // The old value is tested and the counter then raised, so the values 2 and 5 stand for the third
  // and the sixth round end of the process. At those the rate-me panel comes first, and closing it
  // leads on to the win screen.
  const int due = Record().win_screens_due++;
  // Once the player has answered for good (rated, or closed it three times) it never returns.
  if ((due == 2 || due == 5) && RateMeModule::IsValidEvaluation())
    ShowRateMe();
  else
    ShowWinScreen();
  ++Record().rounds_finished;
}

// ---------------------------------------------------------------------------------------------
// Numbers.

void PlaygroundController::WriteInt(const eng::Handle<eng::Text>& text, int value) {
  if (!text) return;
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  text->text.assign(buf, ec == std::errc() ? size_t(end - buf) : 0);
}

void PlaygroundController::RefreshBallsText() { WriteInt(BallsTxt, BallsInt); }

void PlaygroundController::ScoreUp(int score) {
  // The multiplier applies to this gain, not to the total: a score of 3 with ScoreMultiply 2 adds
  // 6, and the flying text shows "+ 6".
  const int add = score * ScoreMultiply;
  ScoreInt = SaturatingAdd(ScoreInt, add);
  ScoreAdder(std::to_string(add));
  WriteInt(ScoreTxt, ScoreInt);
  WriteInt(ScoreHugeTxt, ScoreInt);
  if (HugeScore && HugeScore->activeSelf()) {
    // An earlier punch may still be running, so the scale goes back to 1 first. Otherwise quick
    // hits would start from whatever size the last one had reached.
    HugeScore->transform().SetLocalScale({1, 1, 1});
    const float k = eng::Random::Range(0.8f, 1.2f);
    eng::Tweens::PunchScale(HugeScore->transform(), {k, k, k}, 0.5f, 1, 0.5f);
  }
  // A tie is not a new best. With a best of 50, reaching 50 stops here, and reaching 51 updates
  // the text and the saved value.
  if (ScoreInt <= BestScoreInt) return;
  BestScoreInt = ScoreInt;
  WriteInt(BestScoreTxt, BestScoreInt);
  // The flag lives in the process record, so the announcement is made once per process, while the
  // saved best keeps following each further rise.
  if (!Record().new_best_shown) {
    Record().new_best_shown = true;
    ShowBonusMessage("new_rec", 2, true);
  }
  eng::Prefs::SetInt(kBestScoreKey, BestScoreInt);
  Tesk::NextFrameCall::SavePrefs();
}

void PlaygroundController::LoseBall() {
  BallsInt -= 1;
  WriteInt(BallsTxt, BallsInt);
}

void PlaygroundController::ScoreAdder(const std::string& message) {
  // While one gain is still flying, further gains get no flyer of their own. ScoreUp has already
  // added them to the total, so only the animation is dropped.
  if (AdderOnScreen || !ScoreAdderTxt) return;
  AdderOnScreen = true;
  eng::Text& flyer = *ScoreAdderTxt;
  KillTextTweens(flyer);
  flyer.gameObject()->SetActive(true);
  SetTextAlpha(flyer, 1);
  flyer.text = "+ " + message;
  ResetPlacement(flyer.transform(), 1);
  auto* rect = flyer.GetComponent<eng::RectTransform>();
  auto* score_rect = ScoreTxt ? ScoreTxt->GetComponent<eng::RectTransform>() : nullptr;
  const eng::Vec2 p = score_rect ? score_rect->anchoredPosition() : eng::Vec2{};
  flyer.transform().SetLocalScale({2, 2, 2});
  // The flyer starts 250 units to the right of the score and slides onto it. For a score text at x
  // = 100 it goes from 350 to 100.
  if (rect) rect->set_anchoredPosition({p.x + 250, p.y});

  eng::Tweens::Scale(flyer.transform(), 0.5f, 0.9f);
  if (ScoreTxt) eng::Tweens::PunchScale(ScoreTxt->transform(), {1.5f, 1.5f, 1.5f}, 0.45f, 4, 0.5f);
  eng::Tweens::Fade(flyer, 0, 0.9f);
  if (auto* outline = flyer.GetComponent<eng::Outline>()) eng::Tweens::Fade(*outline, 0, 0.9f);
  eng::Tweens::PunchRotation(flyer.transform(), float(eng::Random::Range(-20, 20)), 0.9f, 10, 1);
  // Runs after 1.2 seconds, although the fade takes 0.9, so the next flyer can start only when
  // this one has been invisible for a moment. Without a RectTransform a delayed call of the same
  // length clears the flag instead.
  auto done = [this] { AdderOnScreen = false; };
  if (rect)
    eng::Tweens::AnchorPos(*rect, p, 1.2f).OnComplete(done);
  else
    eng::Tweens::DelayedCall(1.2f, done, false).SetTarget(this);
}

// ---------------------------------------------------------------------------------------------
// Messages.

void PlaygroundController::ShowMessage(eng::Text& text, std::string_view message, float time,
                                       bool punch, int angle, float rotation_vibrato, bool bonus) {
  // Stops whatever this text was still showing, so a new message replaces the old one instead of
  // blending with it.
  KillTextTweens(text);
  text.gameObject()->SetActive(true);
  // Bonus messages write the raw string first, so something appears even on a text without a
  // localization component. Status messages rely on SetKey alone.
  if (bonus) text.text = message;
  SetKey(text, message);
  ResetPlacement(text.transform(), 1);
  eng::Sequence seq = eng::Tweens::NewSequence();
  seq.SetTarget(&text);
  FadeText(seq, text, 1, 0.3f, false);
  if (punch) {
    seq.Join(eng::Tweens::PunchRotation(text.transform(), float(angle), 1, rotation_vibrato, 0.5f));
    seq.Join(eng::Tweens::PunchScale(text.transform(), {1.5f, 1.5f, 1.5f}, time, 2, 0));
  } else {
    // The text is already at alpha 1 here, so this fade changes nothing visible and serves as the
    // hold. With a time of 2 the message takes 0.3 s to appear, stays 2 s and fades in 0.3 s.
    seq.Append(eng::Tweens::Fade(text, 1, time));
  }
  // The flag is released before the fade-out, not after it. A bonus message arriving in those last
  // 0.3 s is therefore accepted, and cuts the fade short.
  if (bonus) seq.AppendCallback([this] { ShowingMessage = false; });
  FadeText(seq, text, 0, 0.3f, false);
}

void PlaygroundController::ShowStatusMessage(std::string_view message, float time, bool punch) {
  if (!MessageTxt) return;
  const int angle = eng::Random::Range(-15, 15);
  ShowMessage(*MessageTxt, message, time, punch, angle, 2, false);
}

void PlaygroundController::ShowBonusMessage(std::string_view message, float time, bool punch) {
  // A bonus message that comes while another is showing is dropped, not queued. Status messages
  // have no such guard and replace each other.
  if (ShowingMessage || !FeverTxt) return;
  ShowingMessage = true;
  const int angle = eng::Random::Range(-25, 25);
  ShowMessage(*FeverTxt, message, time, punch, angle, 3, true);
}

void PlaygroundController::ShowGoal(std::string_view message) {
  if (!GoalTxt) return;
  eng::Text& goal = *GoalTxt;
  KillTextTweens(goal);
  goal.gameObject()->SetActive(true);
  goal.text = message;
  SetKey(goal, message);
  goal.transform().SetLocalScale({0, 0, 0});
  goal.transform().SetLocalRotation(0);
  // Keeps the caption away from the right screen edge. With the edge at 9, a target at 8.4 gives
  // 10.4 > 9 and moves to 7.5, which becomes 375 after the factor of 50 below. The member itself
  // is changed, so the adjusted position stays in TargetPos.
  if (TargetPos.x + 2 > GetScreen::right()) TargetPos.x = GetScreen::right() - 1.5f;
  if (auto* rect = goal.GetComponent<eng::RectTransform>())
    rect->set_anchoredPosition({TargetPos.x * 50, TargetPos.y * 50});
  const int r = eng::Random::Range(-25, 25);
  eng::Sequence seq = eng::Tweens::NewSequence();
  seq.SetTarget(&goal);
  FadeText(seq, goal, 1, 0.3f, false);
  seq.Join(eng::Tweens::Scale(goal.transform(), 1, 0.3f).SetEase(eng::Ease::OutSine));
  // The rotation lasts 0.5 s and the joined scale punch 0.7 s, so the fade-out that is appended
  // next waits for the longer one. The whole caption takes 0.3 + 0.7 + 0.3 = 1.3 s.
  seq.Append(eng::Tweens::PunchRotation(goal.transform(), float(r), 0.5f, 1, 0));
  seq.Join(eng::Tweens::PunchScale(goal.transform(), {1.3f, 1.3f, 1.3f}, 0.7f, 1, 0));
  FadeText(seq, goal, 0, 0.3f, false);
  seq.Join(eng::Tweens::Scale(goal.transform(), 0, 0.3f).SetEase(eng::Ease::OutSine));
}

// ---------------------------------------------------------------------------------------------
// Coins and bonus balls.

void PlaygroundController::AddCoin(int num) {
  // Also drops the completion callback of the slide in progress. When coins come in quick
  // succession, CoinsArrived runs for the last slide, and by then CoinsInt holds all of them.
  if (CoinsPanel) eng::Tweens::Kill(CoinsPanel.get());
  CoinsInt = SaturatingAdd(CoinsInt, num);
  // The ball counts from this moment, but the balls text is left alone; PlusBallEffect writes it
  // at the end of the animation.
  if (CoinsInt >= CoinsForBall) BallsInt += 1;
  if (CoinsPanel)
    eng::Tweens::AnchorPos(*CoinsPanel, coins_open, 0.6f)
        .SetEase(eng::Ease::OutCirc)
        .OnComplete([this] { CoinsArrived(); });
  else
    CoinsArrived();
}

void PlaygroundController::CoinsArrived() {
  WriteInt(CoinsTxt, CoinsInt);
  // When a bonus is due, the timer that hides the panel is not started here. The animation's
  // completion starts it, so the panel has its two seconds after the show.
  if (CoinsInt >= CoinsForBall) {
    BonusBallAnimation();
    return;
  }
  coinsTimer = 0;
  CoinsPanelHidden = false;
}

void PlaygroundController::BonusBallAnimation() {
  // Coins that arrive during the animation still grant their ball, but the threshold moves
  // once per animation, not once per coin.
  if (bonus_running_) return;
  bonus_running_ = true;
  PlayFx(CoinShower);
  if (CoinsRain) {
    CoinsRain->gameObject()->SetActive(true);
    if (auto* r = CoinsRain->GetComponent<eng::ParticleSystemRenderer>()) {
      r->set_sortingLayerName("Default");
      r->sortingOrder = 3;
    }
    CoinsRain->Play();
  }
  if (BallsRain) BallsRain->Play();
  // Two seconds on the physics clock that keep the coins text current on every step.
  bonus_progress_ = 0;
  eng::Tweens::To<float>([this] { return bonus_progress_; },
                         [this](float v) { bonus_progress_ = v; }, 1, 2)
      .SetEase(eng::Ease::Linear)
      .SetUpdate(eng::TweenClock::Fixed)
      .SetTarget(this)
      .OnUpdate([this] { WriteInt(CoinsTxt, CoinsInt); })
      .OnComplete([this] {
        bonus_running_ = false;
        coinsTimer = 0;
        // Raising the threshold by one step from its old value, not from CoinsInt, keeps the steps
        // even: 10 becomes 20 whether 10 or 13 coins were held.
        CoinsForBall = SaturatingAdd(CoinsForBall, CoinsForBallStep);
        CoinsPanelHidden = false;
        if (CoinsRain) {
          CoinsRain->Stop();
          CoinsRain->gameObject()->SetActive(false);
        }
        PlusBallEffect();
      });
}

void PlaygroundController::PlusBallEffect() {
  WriteInt(BallsTxt, BallsInt);
  if (BallsTxt) {
    const float k = eng::Random::Range(0.8f, 1.2f);
    eng::Tweens::PunchRotation(BallsTxt->transform(), float(eng::Random::Range(-90, 90)), 1, 10, 1);
    eng::Tweens::PunchScale(BallsTxt->transform(), {k, k, k}, 1, 10, 1);
  }
  if (BallImg) eng::Tweens::Tint(*BallImg, eng::Color::White(), 1);
  if (BallsRain) BallsRain->Stop();
}

// ---------------------------------------------------------------------------------------------
// Pause.

void PlaygroundController::ShowPause(bool show) {
  // A request made during the 0.2 s slide is ignored, not remembered, so a caller that must reach
  // a certain state has to ask again.
  if (PauseInProgress) return;
  PausePressed = show;
  PauseInProgress = true;
  const float alpha = show ? 0.5f : 0.f;
  if (show) {
    if (GameManager::Instance()) GameManager::Instance()->Pause(true);
    // An aim held through the pause would kick on resume, unseen under the dimmer.
    if (PlayerController::Instance()) PlayerController::Instance()->KickTouchCancel();
    if (PauseFade) PauseFade->SetActive(true);
  }
  // The pause tweens run on unscaled time, so they still move when the game's time scale is
  // stopped.
  if (pause_text)
    eng::Tweens::FadeMaterial(*pause_text, alpha, 0.2f).SetUpdate(eng::TweenClock::Unscaled);
  if (PauseFade)
    if (auto* sr = PauseFade->GetComponent<eng::SpriteRenderer>()) {
      eng::Tween fade = eng::Tweens::Fade(*sr, alpha, 0.2f).SetUpdate(eng::TweenClock::Unscaled);
      // The callback holds its own handle to the dimmer instead of the controller, and tests it,
      // because the dimmer may be gone when the fade ends.
      eng::Handle<eng::GameObject> dimmer = PauseFade;
      if (!show)
        fade.OnComplete([dimmer] {
          if (dimmer) dimmer->SetActive(false);
        });
    }
  // Pausing takes effect at once, at the top of this method, while resuming waits until the panel
  // has slid away. The input lock ends in both cases here.
  auto slid = [this, show] {
    if (!show && GameManager::Instance()) GameManager::Instance()->Pause(false);
    PauseInProgress = false;
  };
  if (PausePanel)
    eng::Tweens::AnchorPos(*PausePanel, show ? pause_opened : pause_closed, 0.2f)
        .SetUpdate(eng::TweenClock::Unscaled)
        .OnComplete(slid);
  else
    eng::Tweens::DelayedCall(0.2f, slid).SetTarget(this);
}

// ---------------------------------------------------------------------------------------------
// The end of a round.

void PlaygroundController::ShowCoveredHud(bool shown) {
  for (auto& part : WinScreenCovers)
    if (part) part->SetActive(shown);
}

// Reached from EndRound directly or from HideRateMe after the rating panel. It covers the HUD,
// drops the panel in, and starts the counters on landing.
void PlaygroundController::ShowWinScreen() {
  isVisibleBallsPanel = true;
  win_screen_shown_ = true;
  ShowCoveredHud(false);
  if (FadeWinScreen) {
    FadeWinScreen->gameObject()->SetActive(true);
    eng::Tweens::Fade(*FadeWinScreen, 0.5f, 1);
  }
  if (WinScreen)
    eng::Tweens::LocalMoveY(WinScreen->transform(), 0, 1)
        .SetEase(eng::Ease::OutBounce)
        .OnStart([this] {
          // Clears the totals of the previous round, so they are not seen while the panel falls. A
          // total of 0 is skipped by CountWinNumbers, and its text then keeps this "0".
          if (WinScoreTxt) WinScoreTxt->text = "0";
          if (WinCoinsTxt) WinCoinsTxt->text = "0";
        })
        .OnComplete([this] {
          PlayFx(WinScreenAudio);
          CountWinNumbers(0, 0);
        });
  AudioControllerBase::Release(false);
  PlayRandomFx(WinSound);
}

// Once a round: whichever panel ends it, however often it shows, and however the playground is
// left from there.
void PlaygroundController::StoreRoundCoins() {
  // Initialize clears the flag for the next round. The sum is made from the saved total, so 120
  // saved coins and 15 from this round give 135, and a second call would have made it 150.
  if (coins_stored_) return;
  coins_stored_ = true;
  eng::Prefs::SetInt(kCoinsKey, SaturatingAdd(eng::Prefs::GetInt(kCoinsKey, 0), CoinsInt));
  Tesk::NextFrameCall::SavePrefs();
}

void PlaygroundController::HideWinScreen() {
  win_screen_shown_ = false;
  ShowCoveredHud(true);
  // Shows the full score whatever number the count-up had written so far.
  WriteInt(WinScoreTxt, ScoreInt);
  if (FadeWinScreen) {
    eng::Handle<eng::SpriteRenderer> dimmer = FadeWinScreen;
    eng::Tweens::Fade(*FadeWinScreen, 0, 0.5f).OnComplete([dimmer] {
      if (dimmer) dimmer->gameObject()->SetActive(false);
    });
  }
  if (WinScreen) eng::Tweens::LocalMoveY(WinScreen->transform(), 12, 1).SetEase(eng::Ease::Linear);
  if (BackgroundMusic) AudioControllerBase::PlayMusic(BackgroundMusic, 1, true);
  AudioControllerBase::Release(false);
}

void PlaygroundController::CountWinNumbers(int start_score, int start_coins) {
  if (ScoreInt > 0 && WinScoreCounter) WinScoreCounter->CountUp(start_score, ScoreInt);
  if (CoinsInt > 0 && WinCoinsCounter) WinCoinsCounter->CountUp(start_coins, CoinsInt);
}

void PlaygroundController::ShowRateMe() {
  ShowCoveredHud(false);  // the panel's title would run into the wind number
  // The panel is the playground's own: the module keeps the answers, the playground the panel.
  RateMeModule::ShowDialogue(true, true, true);
  // Showing the panel twice must not subscribe twice, or one star would be handled two times.
  // StopRateMeAnswers uses the same flag to undo exactly one subscription.
  if (!listening_rate_me_) {
    listening_rate_me_ = true;
    StarScript::OnStarClicked() += StarHandler();
    RateMeModule::AddCloseHandler(CloseHandler());
  }
  if (RateMe) RateMe->SetActive(true);
  eng::log::Info("PlaygroundContrroller.ShowRateme");
}

// Leaving the rate-me panel always continues to the win screen, so the round still ends with its
// totals.
void PlaygroundController::HideRateMe() {
  StopRateMeAnswers();
  if (RateMe) RateMe->SetActive(false);
  ShowWinScreen();
}

// Builds the delegate anew on each call. Removal depends on it matching the one that was added, so
// both places must go through this function and bind the same object and method.
Tesk::Delegate<void(bool, float)> PlaygroundController::StarHandler() {
  return Tesk::Delegate<void(bool, float)>::Bind(this, &PlaygroundController::RateMeStarChosen);
}

Tesk::Delegate<void(bool)> PlaygroundController::CloseHandler() {
  return Tesk::Delegate<void(bool)>::Bind(this, &PlaygroundController::RateMeClosed);
}

void PlaygroundController::RateMeStarChosen(bool positive, float) {
  // Each new choice cancels the pending thanks. Going from a positive to a negative star within
  // the wait therefore leaves the panel open.
  if (rate_me_thanks_.IsActive()) rate_me_thanks_.Kill();
  rate_me_thanks_ = {};
  if (!positive) return;
  // The lit stars stay a moment as thanks; then the rate-me rounds are over for the session.
  rate_me_thanks_ = eng::Tweens::DelayedCall(rate_me_thanks_seconds, [this] {
                      // The handle is emptied first, because HideRateMe reaches StopRateMeAnswers,
                      // which would otherwise kill the very tween whose callback is running.
                      rate_me_thanks_ = {};
                      // Takes the counter past both rate-me rounds. After the panel at 2 it stands
                      // at 3 and becomes 8, so the value 5 is skipped.
                      Record().win_screens_due += 5;
                      HideRateMe();
                    }).SetTarget(this);
}

void PlaygroundController::RateMeClosed(bool positive) {
  // A positive answer ends with the thanks' own timer.
  if (!positive && RateMeShown()) HideRateMe();
}

// Can be called repeatedly, and is, from HideRateMe, Release and OnDestroy. The handlers are
// removed before the dialogue is closed, so closing it from here does not come back through
// RateMeClosed.
void PlaygroundController::StopRateMeAnswers() {
  if (rate_me_thanks_.IsActive()) rate_me_thanks_.Kill();
  rate_me_thanks_ = {};
  if (listening_rate_me_) {
    listening_rate_me_ = false;
    StarScript::OnStarClicked() -= StarHandler();
    RateMeModule::RemoveCloseHandler(CloseHandler());
  }
  if (RateMeModule::IsVisible()) RateMeModule::ShowDialogue(false);
}

bool PlaygroundController::RateMeShown() const { return RateMe && RateMe->activeSelf(); }

// ---------------------------------------------------------------------------------------------
// The state dump.

void PlaygroundController::RegisterDump() {
  // The lambda captures nothing and looks up the instance on each dump, so it holds no pointer to
  // a particular playground. With no instance the section is a JSON null.
  eng::Engine::AddDumpSection("round", [] {
    nlohmann::json j;
    auto* pg = PlaygroundController::Instance();
    if (!pg) return j;
    auto* pc = PlayerController::Instance();
    j["balls"] = pg->BallsInt;
    j["score"] = pg->ScoreInt;
    j["coins"] = pg->CoinsInt;
    j["best_score"] = pg->BestScoreInt;
    j["score_multiply"] = pg->ScoreMultiply;
    j["pause_pressed"] = pg->PausePressed;
    j["win_screen"] = pg->WinScreenShown();
    j["rate_me"] = pg->RateMeShown();
    j["rounds_finished"] = RoundsFinished();
    // Without a player controller these fields get zero or false, so the keys are present in
    // either case.
    j["wind"] = pc ? pc->WindForce : 0.f;
    j["clear_hit"] = pc ? pc->ClearHit : 0;
    j["fire_ball"] = pc && pc->FireBall;
    j["target_counter"] = pc ? pc->TargetCounter : 0;
    j["initialized"] = pc && pc->Initialized;
    j["reloading"] = pc && pc->Reloading;
    j["hitted"] = pc && pc->Kicked;
    j["trajectory_points"] = pc ? pc->num_trajectory_points : 0;
    j["cam_pos_x"] = pc ? pc->CamPosX : 0.f;
    // Set to null in advance, so a reader can tell an absent object from a missing key.
    j["ball"] = nullptr;
    j["target"] = nullptr;
    j["can"] = nullptr;
    if (!pc) return j;
    if (pc->CurrentBall) {
      const eng::Vec3 p = pc->CurrentBall->transform().position();
      // A ball without a rigid body is reported with zero velocity.
      const eng::Vec2 v = pc->CurrentBallBody ? pc->CurrentBallBody->velocity() : eng::Vec2{};
      j["ball"] = {{"x", p.x}, {"y", p.y}, {"vx", v.x}, {"vy", v.y}};
    }
    if (pc->CurrentTarget) {
      const eng::Vec3 p = pc->CurrentTarget->transform().position();
      TargetController* gates = pc->CurrentTargetController.get();
      // The scale is the local y scale of the target's Stick, and 0 when there is no controller or
      // no Stick.
      const float scale = gates && gates->Stick ? gates->Stick->transform().localScale().y : 0.f;
      j["target"] = {
          {"x", p.x}, {"y", p.y}, {"scale", scale}, {"moving", gates && gates->MovingTarget}};
      if (gates && gates->Can) {
        const eng::Vec3 c = gates->Can->transform().position();
        j["can"] = {{"x", c.x}, {"y", c.y}};
      }
    }
    return j;
  });
}
