/*
 * Runs the game manager through its layouts, pauses, key presses and start-up audio, one frame at
 * a time. A transition names its target at once, covers the screen, swaps the layouts behind the
 * cover and fades back in, with input locked and `loading` set. Tests therefore call Settle before
 * they look at the result. The manager starts in the first frame and not in SetUp, so a test can
 * still change stored values or the menu's clips before that.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/input.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/core/awake_static.h"
#include "framework/core/pause_manager.h"
#include "framework/core/settings_loader.h"
#include "game/shell/scenes.h"
#include "game/shell/tween_init.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using GameManagerTest = ShellTest;

TEST_F(GameManagerTest, TheMenuOpensFirstWithoutAClosingFade) {
  Frames(1);  // the manager's start
  EXPECT_EQ(manager->currentLayout, Scenes::Menu);
  EXPECT_TRUE(menu->self->activeSelf());
  EXPECT_FALSE(playground->self->activeSelf());
  EXPECT_FALSE(splash->self->activeSelf());
  EXPECT_TRUE(manager->loading);
  EXPECT_LT(fade->color.a, 1.f);  // already opening from its starting alpha
  Frames(26);                     // 0.5 s of fade at 0.02 s a frame, and the end step
  EXPECT_FALSE(manager->loading);
  EXPECT_EQ(fade->color.a, 0.f);
  // The cover is switched off as well as transparent, so its collider no longer stands in front of
  // the buttons.
  EXPECT_FALSE(fade->gameObject()->activeSelf());
  EXPECT_FALSE(InputManager::Instance()->IsListenerLocked());
}

TEST_F(GameManagerTest, ATransitionReleasesTheOldLayoutBehindTheCoverAndRunsNothingMeanwhile) {
  Settle();
  manager->LayoutTransition(Scenes::Playground);
  EXPECT_TRUE(InputManager::Instance()->IsListenerLocked());
  EXPECT_EQ(manager->currentLayout, Scenes::Playground);  // the target, from the start
  Key("Escape");                                          // ignored while the transition runs
  // 10 frames are 0.2 s, less than the 0.5 s the cover takes, so the old layout is still active
  // and the new one has had no Init.
  Frames(10);
  EXPECT_TRUE(menu->self->activeSelf());  // still covering
  EXPECT_EQ(playground->calls, "");
  Settle();
  EXPECT_FALSE(menu->self->activeSelf());
  EXPECT_TRUE(playground->self->activeSelf());
  EXPECT_EQ(playground->calls, "I");  // no ShowPause from the Escape during the transition
  EXPECT_FALSE(exit_screen->activeSelf());
  EXPECT_GT(playground->processes, 0);

  // Restarting the playground releases it and initialises it again.
  manager->LayoutTransition(Scenes::Playground);
  Settle();
  EXPECT_EQ(playground->calls, "IRI");
}

TEST_F(GameManagerTest, EscapeOpensTheQuitConfirmationInTheMenuAndTogglesPauseInThePlayground) {
  Settle();
  Key("Escape");
  Frames(1);
  EXPECT_TRUE(exit_screen->activeSelf());
  // Key only pushes the key down. Without this release the next Escape would not be a fresh press.
  eng::Input::PushKey(eng::Input::KeyFromName("Escape"), false);
  manager->LayoutTransition(Scenes::Playground);
  Settle();
  EXPECT_FALSE(exit_screen->activeSelf());  // the menu's release hides it
  for (int i = 0; i < 2; ++i) {
    Key("Escape");
    Frames(1);
    eng::Input::PushKey(eng::Input::KeyFromName("Escape"), false);
    Frames(1);
  }
  EXPECT_EQ(playground->calls, "IS1S0");
}

TEST_F(GameManagerTest, APauseSurvivesTheApplicationGoingToTheBackgroundAndBack) {
  Settle();
  manager->Pause(true);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  // Going to the background and back is pushed as input and takes effect in the next frame, hence
  // a frame after each.
  eng::Input::PushBackground(true);
  Frames(1);
  eng::Input::PushBackground(false);
  Frames(1);  // the resume sets 1 ...
  Frames(1);  // ... and the manager's next step puts the pause back
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  manager->Pause(false);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(GameManagerTest, AFadeThatStartsAtItsTargetCompletesOnItsFirstStep) {
  Settle();
  int done = 0;
  fade->color.a = 0;
  // The alpha is already at the target, so the callback runs inside this call, before any frame.
  manager->AnimateFadeScreen([&] { ++done; }, fade, 0, 0.5f, false);
  EXPECT_EQ(done, 1);
  fade->color.a = 0.3f;
  manager->AnimateFadeScreen([&] { ++done; }, fade, 1, 0.5f, false);
  // 40 frames are 0.8 s, past the 0.5 s asked for. The count of 2 then also shows that the
  // callback does not run again once the fade is over.
  Frames(40);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(fade->color.a, 1.f);
}

TEST_F(GameManagerTest, FadesRunWhileTheGameIsPaused) {
  Settle();
  // With the time scale at 0, a fade on game time would never end and Settle would run to its
  // limit with `loading` still set.
  manager->Pause(true);
  manager->LayoutTransition(Scenes::Playground);
  Settle();
  EXPECT_FALSE(manager->loading);
  EXPECT_TRUE(playground->self->activeSelf());
}

TEST_F(GameManagerTest, TheSplashMovesOnToTheMenuAfterTwoSeconds) {
  Settle();
  manager->LayoutTransition(Scenes::Splash);
  Settle();
  EXPECT_EQ(manager->currentLayout, Scenes::Splash);
  Frames(60);  // with the fade-in, 1.7 s since the splash began
  EXPECT_EQ(manager->currentLayout, Scenes::Splash);
  // Another 0.4 s brings the total to about 2.1 s, just past the two seconds. The menu is current
  // as soon as its transition starts, so there is no need to wait for the fade.
  Frames(20);
  EXPECT_EQ(manager->currentLayout, Scenes::Menu);
}

TEST_F(GameManagerTest, AnUnregisteredLayoutIsRefusedAndTheCurrentOneKeepsRunning) {
  Settle();
  manager->LayoutTransition(Scenes::LeaderBoard);
  EXPECT_EQ(manager->currentLayout, Scenes::Menu);
  // Checked without running a frame: the refusal comes before any fade begins or input is locked.
  EXPECT_FALSE(manager->loading);
  EXPECT_EQ(Logged(eng::log::Level::Error, "LeaderBoard is not registered"), 1);
}

TEST_F(GameManagerTest, TheMenuLoadsTheStoredNumbersAndHandsOverTheControlMode) {
  // Stored after SetUp but before the first frame, so the menu must read them while it opens.
  eng::Prefs::SetInt("BestScore", 17);
  eng::Prefs::SetString("Player", "Ann");
  Settle();
  EXPECT_EQ(playground->BestScoreInt, 17);
  EXPECT_EQ(playground->PlayerName, "Ann");
  EXPECT_FALSE(shooting->TapControl);
  manager->LayoutTransition(Scenes::Playground);  // no toggle set: the mode stays
  Settle();
  EXPECT_FALSE(shooting->TapControl);
}

// A 0.1 s intro whose decoding ends when `go` is set.
eng::AudioClipPtr IntroDecodedWhen(std::promise<void>& go) {
  // The decoder blocks on `go`, which lets a test choose when the clip becomes ready. The future
  // is shared so that the lambda can be copied. A promise gives out its future only once, so each
  // clip needs its own promise. The length is 4800 / 48000 = 0.1 s.
  return eng::AudioClip::Deferred("intro", [decoded = go.get_future().share()] {
    decoded.wait();
    return eng::AudioClip::Create("intro", std::vector<float>(4800, 0.1f), 1, 48000);
  });
}

TEST_F(GameManagerTest, TheIntroStartsOnceDecodedAndTheThemeFollowsIt) {
  using Tesk::Audio::AudioControllerBase;
  std::promise<void> go;
  menu->Intro = IntroDecodedWhen(go);
  // 48000 samples at 48000 a second make a theme of 1 s, long enough to be caught playing.
  menu->MainTheme = eng::AudioClip::Create("theme", std::vector<float>(48000, 0.1f), 1, 48000);
  Settle();
  // The menu runs while the intro decodes; the theme waits for the intro.
  EXPECT_EQ(manager->currentLayout, Scenes::Menu);
  EXPECT_FALSE(AudioControllerBase::IsSoundPlaying("intro"));
  EXPECT_FALSE(AudioControllerBase::IsSoundPlaying("theme"));
  go.set_value();
  // Decoding runs in real time, not in frames, so this waits in steps of 1 ms, at most 1000 of
  // them.
  for (int i = 0; i < 1000 && !menu->Intro->ready(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The menu notices that the clip is ready only when it is next processed.
  Frames(1);
  EXPECT_TRUE(AudioControllerBase::IsSoundPlaying("intro"));
  EXPECT_FALSE(AudioControllerBase::IsSoundPlaying("theme"));
  // The intro lasts 0.1 s, about 5 frames, so 100 is a generous limit.
  EXPECT_TRUE(FramesUntil([] { return AudioControllerBase::IsSoundPlaying("theme"); }, 100));
  EXPECT_FALSE(AudioControllerBase::IsSoundPlaying("intro"));
}

TEST_F(GameManagerTest, LeavingTheMenuBeforeTheIntroIsDecodedPlaysNoIntro) {
  using Tesk::Audio::AudioControllerBase;
  std::promise<void> go;
  menu->Intro = IntroDecodedWhen(go);
  Settle();
  manager->LayoutTransition(Scenes::Playground);
  Settle();
  // The decoding ends only once the playground is open, so a late intro gets its chance to start
  // and must not.
  go.set_value();
  (void)menu->Intro->samples();
  Frames(5);
  EXPECT_FALSE(AudioControllerBase::IsSoundPlaying("intro"));
}

TEST_F(GameManagerTest, SpaceTakesAScreenshotNamedByTheLocalTime) {
  Settle();
  Key("Space");
  Frames(1);
  EXPECT_EQ(Logged(eng::log::Level::Info, "Screenshot taken"), 1);
}

TEST_F(GameManagerTest, TheTweenSetUpIsSkippedWithStaticStartUpSwitchedOff) {
  // The override has to be added before the settings are loaded, and both before Init, which
  // reports the skip by throwing.
  Tesk::AddSettingsOverride("static_awake_initialization=false");
  ASSERT_EQ(Tesk::LoadSettings(), std::nullopt);
  EXPECT_THROW(TweenInit::Init(), Tesk::AwakeStatic::SkipAwakeStatic);
}

TEST_F(GameManagerTest, TheFrameworkPauseStopsTheRunningTweensAndTheResumeGoesOnWithThem) {
  TweenInit::Init();
  TweenInit::Init();  // once only
  Settle();
  auto* go = eng::GameObject::Create("Mover");
  // On the unscaled clock a time scale of 0 would not stop this tween, so the halt below must come
  // from the framework pause itself.
  eng::Tweens::MoveX(go->transform(), 10, 1).SetUpdate(eng::TweenClock::Unscaled);
  Frames(10);
  // 0.2 s into a move of 1 s. The resume adds another 0.2 s, so the tween is still under way at
  // the last check.
  float x = go->transform().position().x;
  Tesk::PauseManager::SetPause(true);
  Frames(10);
  EXPECT_EQ(go->transform().position().x, x);
  Tesk::PauseManager::SetPause(false);
  Frames(10);
  EXPECT_GT(go->transform().position().x, x);
}

}  // namespace
}  // namespace shell_test
