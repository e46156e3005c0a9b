/*
 * Checks what happens when a game stops in either of two ways: a call from the game, or the
 * application going to the background. The tests look at the pause events, the time scale, the
 * audio listener and the lock between the two ways. The fixture subscribes one recorder, so
 * `events` is the history each test compares. Background changes and the holding of the time scale
 * take effect over frames, so the tests run frames before checking them.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "framework/core/pause_manager.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::PauseManager;

bool g_ad_visible = false;
bool AdVisible() { return g_ad_visible; }

struct Pause : test::EngineTest {
  std::vector<bool> events;
  // Captures `this`, so the handler is valid only while this fixture lives.
  PauseManager::PauseHandler record = [this](bool p) { events.push_back(p); };
  void SetUp() override {
    EngineTest::SetUp();
    PauseManager::StaticAwake();
    PauseManager::AddOnPause(record);
  }
  void Background(bool background) {
    eng::Input::PushBackground(background);
    Frames(1);
  }
};

// The game's pause locks out the application's; a full-screen ad leaves the pause alone.
TEST_F(Pause, GamePauseBackgroundAndFullscreenAd) {
  struct Case {
    const char* what;
    bool game_paused, ad_visible;
    std::vector<bool> events_in_background, events_back;
    bool paused_in_background, paused_back;
  };
  const Case cases[] = {
      {"not paused", false, false, {true}, {true, false}, true, false},
      {"paused by the game", true, false, {true}, {true}, true, true},
      {"full-screen ad", false, true, {}, {}, false, false},
  };
  PauseManager::SetFullscreenAdQuery(&AdVisible);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row paused by the game ends still paused. Unpausing comes before the clear so that its
    // own event is not counted in the next row.
    PauseManager::SetPause(false);
    events.clear();
    g_ad_visible = c.ad_visible;
    if (c.game_paused) PauseManager::SetPause(true);
    Background(true);
    EXPECT_EQ(events, c.events_in_background);
    EXPECT_EQ(PauseManager::IsPaused(), c.paused_in_background);
    Background(false);
    EXPECT_EQ(events, c.events_back);
    EXPECT_EQ(PauseManager::IsPaused(), c.paused_back);
    EXPECT_EQ(eng::Time::timeScale(), c.paused_back ? 0.f : 1.f);
    EXPECT_EQ(eng::AudioListener::pause(), c.paused_back);
  }
  // The flag is global and outlives the test, so it is put back for later ones.
  g_ad_visible = false;
}

TEST_F(Pause, UnpausingUnlocksTheApplicationPause) {
  PauseManager::SetPause(true);
  EXPECT_FALSE(PauseManager::allowAppPause());
  PauseManager::TogglePause();
  EXPECT_TRUE(PauseManager::allowAppPause());
  Background(true);
  EXPECT_TRUE(PauseManager::IsPaused());
  EXPECT_TRUE(PauseManager::allowAppPause());  // the background's own pause locks nothing
  Background(false);
  // One pair from `SetPause` and `TogglePause`, one from going to the background and back.
  EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));
  PauseManager::SetPause(false);  // no change, no event
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(Pause, NothingResumesTimeDuringAPause) {
  PauseManager::SetPause(true);
  eng::Time::SetTimeScale(1);  // someone else
  Frames(1);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  PauseManager::SetPause(false);
  Frames(2);  // the keeper ends at the first physics step after unpausing
  // Half speed is neither the paused nor the normal value, so finding it three frames later shows
  // that nothing writes the scale any more.
  eng::Time::SetTimeScale(0.5f);
  Frames(3);
  EXPECT_EQ(eng::Time::timeScale(), 0.5f);
  // Paused again before that step: still one keeper, and it holds time at 0 again.
  PauseManager::SetPause(true);
  PauseManager::SetPause(false);
  PauseManager::SetPause(true);
  eng::Time::SetTimeScale(1);
  Frames(1);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
}

}  // namespace
