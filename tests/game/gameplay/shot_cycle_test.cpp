// Aiming, kicking, the shot cycle and the round's end on a small playground built in code.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "framework/platform_services/rate_me_module.h"
#include "framework/platform_services/rate_me_star_script.h"
#include "game/gameplay/bonus_ring.h"
#include "game/gameplay/kick_hint.h"
#include "playground_fixture.h"

namespace {

using test::PlaygroundTest;

TEST_F(PlaygroundTest, KickImpulseIsTheDragBackClampedToTheMaximum) {
  pc->MaxDistance = 3;
  pc->power = 0.5f;
  struct Case {
    eng::Vec2 from, to, impulse;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, {0, 0}},        // no drag: no impulse, only spin
      {{1, 1}, {0, 0}, {0.5f, 0.5f}},  // back and down kicks forward and up
      {{0, 0}, {-9, 0}, {1.5f, 0}},    // three times too long: the maximum
      {{0, 0}, {-3, 0}, {1.5f, 0}},    // exactly the maximum
      {{0, 0}, {0, -12}, {0, 1.5f}},
  };
  for (const Case& c : cases) {
    eng::Vec2 f = pc->GetForceFrom(c.from, c.to);
    EXPECT_NEAR(f.x, c.impulse.x, 1e-5) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(f.y, c.impulse.y, 1e-5) << c.to.x << "," << c.to.y;
  }
}

TEST_F(PlaygroundTest, WindTextRoundsHalfToEven) {
  struct Case {
    float wind;
    const char* text;
  };
  const Case cases[] = {{0.125f, "0.12"}, {0.375f, "0.38"}, {-2.5f, "-2.5"},
                        {3, "3"},         {-0.001f, "0"},   {4.999f, "5"}};
  for (const Case& c : cases) {
    char buf[32];
    PlayerController::FormatWind(c.wind, buf, sizeof buf);
    EXPECT_STREQ(buf, c.text) << c.wind;
  }
}

TEST_F(PlaygroundTest, RoundStartsWithALiveTargetOnScreenAndABallOnTheSpot) {
  StartRound();
  EXPECT_EQ(pg->BallsInt, 3);
  EXPECT_EQ(pg->BallsTxt->text, "3");
  EXPECT_TRUE(pc->Initialized);
  ASSERT_TRUE(pc->CurrentTarget && pc->CurrentBall && pc->ShadowBall);
  EXPECT_EQ(pc->TargetCounter, 1);
  EXPECT_LT(pc->CurrentTarget->transform().position().x, GetScreen::right());
  EXPECT_TRUE(pc->CurrentTargetController->CanCollider->enabled());  // live at once
  EXPECT_FALSE(pc->CurrentTargetController->Can->GetComponent<eng::Rigidbody2D>()->isKinematic());
  EXPECT_TRUE(pc->CurrentBallBody->isKinematic());
  EXPECT_NEAR(pc->CurrentBall->transform().position().x, GetScreen::left() + 4, 1e-4);
  EXPECT_GT(pc->BallHalf, 0);
  EXPECT_EQ(int(pc->trajectory_points.size()), 15);
  EXPECT_FALSE(pc->trajectory_group->activeSelf());
  EXPECT_LE(std::abs(pc->WindForce), pc->MaxWindForce);
  // The can stands on its board under gravity.
  TargetController* gates = pc->CurrentTargetController.get();
  const float board_top = gates->Board->GetComponent<eng::Collider2D>()->bounds().max.y;
  Play(50);
  ASSERT_TRUE(gates->Can);
  EXPECT_NEAR(gates->Can->GetComponent<eng::Collider2D>()->bounds().min.y, board_top, 0.05f);
}

TEST_F(PlaygroundTest, ATargetUnderAScaledRootStandsItsCanOnTheBoardAndTheCoinJustAbove) {
  // The template's root is scaled by 2: heights are measured where they are used, so the
  // can is laid out on its board, not above it, and the coin floats just over the can.
  StartRound();
  pc->SpawnATarget(true);  // laid out, not yet live: the can is still kinematic
  TargetController* gates = pc->CurrentTargetController.get();
  ASSERT_TRUE(gates && gates->Can && gates->Coin);
  auto bounds = [](const eng::Handle<eng::GameObject>& o) {
    return o->GetComponent<eng::SpriteRenderer>()->bounds();
  };
  for (float k : {0.3f, 1.5f}) {
    gates->LayOut(k);
    const float board_top = bounds(gates->Board).max().y;
    const eng::Bounds can = bounds(gates->Can), coin = bounds(gates->Coin);
    EXPECT_NEAR(can.min().y, board_top, 0.05f) << k;
    EXPECT_GT(coin.min().y, can.max().y) << k;
    EXPECT_LT(coin.min().y - can.max().y, coin.size.y) << k;
  }
}

TEST_F(PlaygroundTest, DragShowsThePreviewAndTheReleaseKicksOnceAfterTheRunUp) {
  StartRound();
  pc->KickTouchDown({0, 0});
  EXPECT_TRUE(pc->trajectory_group->activeSelf());
  pc->KickTouchMove({-1, -1});
  // The first dot sits one double physics step along the launch, the largest of them.
  eng::Vec3 dot = pc->trajectory_points[0]->transform().position();
  EXPECT_GT(dot.x, pc->BallPosition.x);
  EXPECT_GT(dot.y, pc->BallPosition.y);
  EXPECT_NEAR(pc->trajectory_points[0]->transform().localScale().x, 0.1f, 1e-6);
  pc->KickTouchUp({-1, -1});
  EXPECT_TRUE(pc->EnableKick);

  Play(1);
  EXPECT_FALSE(pc->Initialized);  // running up
  // Touches during the run-up neither aim nor kick again.
  Drag({0, 0}, {-2, -2});
  EXPECT_FALSE(pc->EnableKick);
  ASSERT_TRUE(RunUntil([&] { return !pc->CurrentBallBody->isKinematic(); }, 100));
  const eng::Vec2 launched = pc->CurrentBallBody->velocity();
  EXPECT_GT(launched.x, 0);
  EXPECT_GT(launched.y, 0);
  EXPECT_LT(pc->CurrentBallBody->angularVelocity(), -299);
  EXPECT_FALSE(pc->trajectory_group->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return pc->Kicked; }, 20));
  EXPECT_FALSE(pc->isKicking);
  pc->ActualKick();  // a second kick request on the flying ball is refused
  EXPECT_FALSE(pc->isKicking);
}

TEST_F(PlaygroundTest, LeavingTheInnerMarginCancelsTheAim) {
  StartRound();
  pc->KickTouchDown({0, 0});
  pc->KickTouchMove({GetScreen::left() + 0.5f, 0});
  EXPECT_FALSE(pc->Touched);
  EXPECT_TRUE(pc->cornersActive);
  EXPECT_FALSE(pc->trajectory_group->activeSelf());
  pc->KickTouchUp({GetScreen::left() + 0.5f, 0});
  EXPECT_FALSE(pc->EnableKick);
  Play(60);
  EXPECT_TRUE(pc->Initialized);  // never ran up
  EXPECT_TRUE(pc->CurrentBallBody->isKinematic());
  Play(60);
  EXPECT_FALSE(pc->cornersActive);  // the flash ends after 1.5 s
}

TEST_F(PlaygroundTest, ACancelledTouchEndsTheAimInBothControlModes) {
  StartRound();
  pc->KickTouchDown({0, 0});
  pc->KickTouchMove({-1, -1});
  pc->KickTouchCancel();
  EXPECT_FALSE(pc->Touched);
  EXPECT_FALSE(pc->trajectory_group->activeSelf());
  pc->TapControl = true;
  pc->KickTouchDown({0, 0});
  pc->KickTouchCancel();
  EXPECT_FALSE(pc->AngleGaining);
  Play(60);
  EXPECT_FALSE(pc->EnableKick);
  EXPECT_TRUE(pc->CurrentBallBody->isKinematic());  // nothing was kicked
}

TEST_F(PlaygroundTest, TouchesDuringAReloadNeitherAimNorKick) {
  StartRound();
  MissOnce();
  ASSERT_TRUE(pc->Initialized);
  pc->KickTouchDown({0, 0});
  pc->KickTouchUp({0, 0});
  ASSERT_TRUE(RunUntil([&] { return pc->Reloading; }));
  ASSERT_FALSE(pc->Initialized);
  Drag({0, 0}, {-1, -1});
  EXPECT_FALSE(pc->Touched);
  EXPECT_FALSE(pc->EnableKick);
  EXPECT_FALSE(pc->trajectory_group->activeSelf());
}

TEST_F(PlaygroundTest, TapControlKicksAtTheHeldAngle) {
  struct Case {
    float angle;
    eng::Vec2 force;
  };
  const Case cases[] = {{0, {400, 0}}, {90, {0, 400}}, {45, {200, 200}}};
  pc->TapControl = true;
  pc->BallsPerLevel = 10;
  StartRound();
  for (const Case& c : cases) {
    ASSERT_TRUE(pc->Initialized);
    pc->KickTouchDown({0, 0});
    EXPECT_TRUE(pc->AngleGaining);
    pc->AngleArrow = c.angle;
    pc->KickTouchUp({0, 0});
    EXPECT_FALSE(pc->AngleGaining);
    ASSERT_TRUE(RunUntil([&] { return pc->Kicked; }, 100));
    EXPECT_NEAR(pc->ForceVector.x, c.force.x, 1e-3) << c.angle;
    EXPECT_NEAR(pc->ForceVector.y, c.force.y, 1e-3) << c.angle;
    ASSERT_TRUE(RunUntil([&] { return pc->Initialized; }));
  }
}

TEST_F(PlaygroundTest, TapControlSweepsBetweenTheBounds) {
  pc->TapControl = true;
  pc->GainSpeed = 90;
  StartRound();
  pc->KickTouchDown({0, 0});
  float highest = 0, lowest = 90;
  for (int i = 0; i < 150; ++i) {  // three seconds: up, down and up again
    Play(1);
    highest = std::max(highest, pc->AngleArrow);
    lowest = std::min(lowest, pc->AngleArrow);
  }
  EXPECT_GT(highest, 90);
  EXPECT_LT(highest, 90 + 2);  // it turns one step past the bound
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(lowest, -2);
}

TEST_F(PlaygroundTest, MissTakesABallAndLowersTheSameTarget) {
  StartRound();
  eng::GameObject* target = pc->CurrentTarget.get();
  const float scale = pc->CurrentTargetController->NewScale;
  MissOnce();
  EXPECT_EQ(pg->BallsInt, 2);
  EXPECT_EQ(pg->BallsTxt->text, "2");
  EXPECT_EQ(pc->CurrentTarget.get(), target);
  EXPECT_NEAR(pc->CurrentTargetController->NewScale, scale * 2 / 3, 1e-5);
  MissOnce();
  EXPECT_NEAR(pc->CurrentTargetController->NewScale, scale * 4 / 9, 1e-5);
  Play(40);
  EXPECT_NEAR(pc->CurrentTargetController->Stick->transform().localScale().y, scale * 4 / 9, 1e-4);
  EXPECT_TRUE(pc->Initialized);
  EXPECT_TRUE(pc->CurrentBall);
  EXPECT_EQ(pc->TargetCounter, 1);
}

TEST_F(PlaygroundTest, HitScoresScrollsToANewTargetAndStoresTheBest) {
  StartRound();
  eng::GameObject* first = pc->CurrentTarget.get();
  ScoreOnce();
  EXPECT_EQ(pg->ScoreInt, 1);
  EXPECT_EQ(pg->ScoreTxt->text, "1");
  EXPECT_EQ(eng::Prefs::GetInt("BestScore"), 1);
  EXPECT_EQ(pg->BallsInt, 3);  // a hit costs no ball
  EXPECT_EQ(pc->ClearHit, 1);
  EXPECT_EQ(pc->TargetCounter, 2);
  EXPECT_NE(pc->CurrentTarget.get(), first);
  EXPECT_EQ(pc->CamPosX, 0);
  EXPECT_FALSE(pc->CanHit);
  // The field moved by the full scroll, so the new target stands on screen.
  EXPECT_LT(pc->CurrentTarget->transform().position().x, GetScreen::right());
  EXPECT_GT(pc->CurrentTarget->transform().position().x, GetScreen::left());
  EXPECT_TRUE(pc->CurrentTargetController->CanCollider->enabled());
  EXPECT_EQ(pc->num_trajectory_points, 14);  // a streak shortens the preview
}

TEST_F(PlaygroundTest, StreakGivesFireBallAndMovingTargetsEveryTargetsPerBoss) {
  pc->TargetsPerBoss = 5;
  StartRound();
  std::vector<int> moving_at;
  for (int i = 0; i < 10; ++i) {
    ScoreOnce();
    if (pc->CurrentTargetController->MovingTarget) moving_at.push_back(pg->ScoreInt);
    if (i == 8) {
      EXPECT_FALSE(pc->FireBall) << "nine hits so far";
    }
  }
  EXPECT_EQ(moving_at, (std::vector<int>{4, 9}));
  EXPECT_TRUE(pc->FireBall);
  EXPECT_EQ(pc->num_trajectory_points, 7);
  ASSERT_TRUE(pc->CurrentBallController->Fire);
  Play(30);  // the fire lights when the new ball has faded in
  EXPECT_TRUE(pc->CurrentBallController->Fire->activeSelf());
  MissOnce();
  EXPECT_FALSE(pc->FireBall);
  EXPECT_EQ(pc->ClearHit, 0);
  EXPECT_EQ(pc->num_trajectory_points, 15);
}

TEST_F(PlaygroundTest, MovingTargetsGetSlowerAfterEachMissAndStopWhenHit) {
  StartRound();
  TargetController* gates = pc->CurrentTargetController.get();
  gates->SetOnArriveMovingSettings(4);
  EXPECT_FLOAT_EQ(gates->MovingSpeed, 0.25f);
  const float before = gates->Stick->transform().localScale().y;
  Play(20);
  EXPECT_NE(gates->Stick->transform().localScale().y, before);
  MissOnce();
  EXPECT_FLOAT_EQ(gates->MovingSpeed, 0.125f);
  pc->CanHit = true;
  const float held = gates->Stick->transform().localScale().y;
  Play(10);
  EXPECT_EQ(gates->Stick->transform().localScale().y, held);
}

TEST_F(PlaygroundTest, GoldRingTriplesTheNextScoreUntilTheNextShot) {
  StartRound();
  eng::GameObject* ring = eng::GameObject::Create("Ring");
  auto* bonus = ring->AddComponent<BonusRing>();
  bonus->type = BonusRing::Type::Gold;
  Drag({0, 0}, {-1, -1});
  ASSERT_TRUE(RunUntil([&] { return pc->Kicked; }));
  auto* ball_collider = pc->CurrentBall->GetComponent<eng::Collider2D>();
  bonus->OnTriggerEnter2D(*ball_collider);
  bonus->OnTriggerEnter2D(*ball_collider);  // a ring gives its bonus once
  EXPECT_EQ(pg->ScoreMultiply, 3);
  HitCan();
  EXPECT_EQ(pg->ScoreInt, 3);
  EXPECT_EQ(pg->ScoreAdderTxt->text, "+ 3");
  ASSERT_TRUE(RunUntil([&] { return pc->Initialized; }));
  EXPECT_EQ(pg->ScoreMultiply, 1);
}

TEST_F(PlaygroundTest, CoinsBuyABallAtTheThresholdWhichThenMovesUp) {
  StartRound();
  pg->CoinsForBall = 10;
  for (int i = 0; i < 9; ++i) pg->AddCoin(1);
  EXPECT_EQ(pg->BallsInt, 3);
  pg->AddCoin(1);
  EXPECT_EQ(pg->BallsInt, 4);
  Play(40);
  EXPECT_EQ(pg->CoinsTxt->text, "10");
  EXPECT_EQ(pg->CoinsForBall, 10);  // moves only when the 2 s animation ends
  pg->AddCoin(1);                   // still at or above the old threshold: another ball
  EXPECT_EQ(pg->BallsInt, 5);
  Play(150);
  EXPECT_EQ(pg->CoinsForBall, 20);
  EXPECT_EQ(pg->BallsTxt->text, "5");
}

TEST_F(PlaygroundTest, FireBallCoinCountsThreeAndEachStepMayGrantABall) {
  StartRound();
  pg->CoinsForBall = 2;
  pc->FireBall = true;
  Drag({0, 0}, {-1, -1});
  ASSERT_TRUE(RunUntil([&] { return pc->Kicked; }));
  TargetController* gates = pc->CurrentTargetController.get();
  auto* ball_collider = pc->CurrentBall->GetComponent<eng::Collider2D>();
  auto* coin = gates->Coin->GetComponent<CoinController>();
  coin->OnTriggerEnter2D(*ball_collider);
  EXPECT_EQ(pg->CoinsInt, 3);
  EXPECT_EQ(pg->BallsInt, 5);
  coin->OnTriggerEnter2D(*ball_collider);  // taken once
  EXPECT_EQ(pg->CoinsInt, 3);
  EXPECT_TRUE(pc->CurrentBallController->PickedCoin);
}

TEST_F(PlaygroundTest, LastMissEndsTheRoundInTheWinScreenAndCreditsCoinsOnce) {
  eng::Prefs::SetInt("Coins", 5);
  pc->BallsPerLevel = 1;
  // The HUD parts the win screen covers go while it shows and come back with the next round.
  eng::GameObject* covered = pg->ScoreTxt->gameObject();
  pg->WinScreenCovers = {covered};
  StartRound();
  pg->CoinsInt = 4;
  MissOnce();
  EXPECT_TRUE(pg->WinScreenShown());
  EXPECT_FALSE(covered->activeSelf());
  EXPECT_EQ(PlaygroundController::RoundsFinished(), 1);
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 9);
  EXPECT_FALSE(pc->Initialized);
  EXPECT_FALSE(pc->CurrentBall);
  pg->ShowWinScreen();  // shown again for the same round
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 9);
  pg->Release();
  EXPECT_TRUE(covered->activeSelf());
}

// The round's coins are the player's once the round is over, whichever panel ends it and
// however the playground is left from there.
TEST_F(PlaygroundTest, ARoundEndingInTheRateMePanelStoresItsCoinsAtOnceAndOnce) {
  eng::Prefs::SetInt("Coins", 10);
  StartRound();
  for (int round = 1; round <= 2; ++round) {  // the third round ends in the rate-me panel
    pg->CoinsInt = 1;
    pg->EndRound();
    pg->Release();
    StartRound();
  }
  ASSERT_EQ(eng::Prefs::GetInt("Coins"), 12);
  pg->CoinsInt = 2;
  pg->EndRound();
  ASSERT_TRUE(pg->RateMeShown());
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 14);
  pg->HideRateMe();  // closing it shows the win screen, which credits nothing more
  EXPECT_TRUE(pg->WinScreenShown());
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 14);
  pg->Release();  // left by the menu or the restart button
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 14);
}

// Totals near the top of the integer range stay at its top instead of wrapping around.
TEST_F(PlaygroundTest, CoinAndScoreTotalsSaturate) {
  constexpr int kMax = std::numeric_limits<int>::max();
  eng::Prefs::SetInt("Coins", 2147483640);
  StartRound();
  pg->CoinsInt = 20;
  pg->EndRound();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), kMax);

  pg->Release();
  StartRound();
  pg->CoinsInt = kMax - 1;
  pg->CoinsForBall = kMax;
  pg->AddCoin(3);
  EXPECT_EQ(pg->CoinsInt, kMax);

  pg->ScoreInt = kMax - 1;
  pg->ScoreMultiply = 3;
  pg->ScoreUp(1);
  EXPECT_EQ(pg->ScoreInt, kMax);
  EXPECT_EQ(pg->ScoreTxt->text, std::to_string(kMax));
  EXPECT_EQ(eng::Prefs::GetInt("BestScore"), kMax);
}

TEST_F(PlaygroundTest, RateMeReplacesTheWinScreenAtTheThirdAndSixthRound) {
  StartRound();
  for (int round = 1; round <= 8; ++round) {
    pg->RateMe->SetActive(false);
    pg->HideWinScreen();
    pg->EndRound();
    const bool rate_me = round == 3 || round == 6;
    EXPECT_EQ(pg->RateMeShown(), rate_me) << round;
    EXPECT_EQ(pg->WinScreenShown(), !rate_me) << round;
  }
  pg->RateMe->SetActive(true);
  pg->HideRateMe();
  EXPECT_FALSE(pg->RateMeShown());
  EXPECT_TRUE(pg->WinScreenShown());
}

TEST_F(PlaygroundTest, SecondPauseRequestDuringTheSlideIsDropped) {
  StartRound();
  pg->ShowPause(true);
  EXPECT_TRUE(pg->PausePressed);
  pg->ShowPause(false);
  EXPECT_TRUE(pg->PausePressed);
  Play(5);
  pg->ShowPause(false);
  EXPECT_TRUE(pg->PausePressed);
  Play(10);  // the 0.2 s slide is over
  EXPECT_FALSE(pg->PauseInProgress);
  pg->TogglePause();
  EXPECT_FALSE(pg->PausePressed);
}

// An aim held while the game pauses ends there: its release under the pause panel kicks
// neither then nor on resume, in either control mode.
TEST_F(PlaygroundTest, PausingEndsAnAimInProgress) {
  for (bool tap : {false, true}) {
    pc->TapControl = tap;
    StartRound();
    pc->KickTouchDown({0, 0});
    pc->KickTouchMove({-1, -1});
    pg->ShowPause(true);
    EXPECT_FALSE(pc->trajectory_group->activeSelf()) << tap;
    pc->KickTouchMove({-1.5f, -1.5f});
    pc->KickTouchUp({-2, -2});
    Play(15);
    pg->ShowPause(false);
    Play(30);
    EXPECT_TRUE(pc->Initialized) << tap;
    EXPECT_FALSE(pc->EnableKick || pc->AngleGaining) << tap;
    pg->Release();
  }
}

TEST_F(PlaygroundTest, PausedPlaygroundSuspendsTheShotChecks) {
  StartRound();
  pc->KickTouchDown({0, 0});
  pc->KickTouchUp({0, 0});
  ASSERT_TRUE(RunUntil([&] { return pc->Kicked; }));
  pg->PausePressed = true;
  eng::Time::SetTimeScale(0);
  Play(200);
  EXPECT_FALSE(pc->Reloading);
  EXPECT_TRUE(pc->CurrentBall);
  pg->PausePressed = false;
  eng::Time::SetTimeScale(1);
  EXPECT_TRUE(RunUntil([&] { return pc->Reloading; }, 200));
}

// Leaving the playground at any moment of a shot leaves no object and no tween behind, and the
// next round starts clean.
TEST_F(PlaygroundTest, ReleaseAtEveryStageLeavesNothingBehind) {
  struct Stage {
    const char* name;
    std::function<void(PlaygroundTest&)> reach;
  };
  const Stage stages[] = {
      {"ready", [](PlaygroundTest&) {}},
      {"aiming",
       [](PlaygroundTest& t) {
         t.pc->KickTouchDown({0, 0});
         t.pc->KickTouchMove({-1, -1});
       }},
      {"run-up",
       [](PlaygroundTest& t) {
         t.Drag({0, 0}, {-1, -1});
         t.Play(10);
       }},
      {"flight",
       [](PlaygroundTest& t) {
         t.Drag({0, 0}, {-1, -1});
         t.RunUntil([&] { return t.pc->Kicked; });
       }},
      {"miss reload",
       [](PlaygroundTest& t) {
         t.pc->KickTouchDown({0, 0});
         t.pc->KickTouchUp({0, 0});
         t.RunUntil([&] { return t.pc->Reloading; });
         t.Play(20);
       }},
      {"hit scroll",
       [](PlaygroundTest& t) {
         t.Drag({0, 0}, {-1, -1});
         t.RunUntil([&] { return t.pc->Kicked; });
         TargetController* gates = t.pc->CurrentTargetController.get();
         auto* collider = t.pc->CurrentBall->GetComponent<eng::Collider2D>();
         gates->Coin->GetComponent<CoinController>()->OnTriggerEnter2D(*collider);
         t.HitCan();
         t.Play(40);  // the ball has faded, the field scrolls
       }},
      {"paused",
       [](PlaygroundTest& t) {
         t.Drag({0, 0}, {-1, -1});
         t.Play(5);
         t.pg->ShowPause(true);
       }},
  };
  // One whole round first, so that services made on first use are there before counting.
  StartRound();
  stages[std::size(stages) - 2].reach(*this);
  pg->Release();
  Frames(1);
  const size_t before = eng::World::GameObjectCount();
  for (const Stage& stage : stages) {
    StartRound();
    stage.reach(*this);
    pg->Release();
    Frames(1);
    EXPECT_EQ(eng::World::GameObjectCount(), before) << stage.name;
    EXPECT_EQ(eng::Tweens::ActiveCount(), 0) << stage.name;
    EXPECT_FALSE(pc->CurrentBall) << stage.name;
    EXPECT_TRUE(pc->Targets.empty() && pc->ReleaseItems.empty()) << stage.name;
    EXPECT_EQ(pc->CamPosX, 0) << stage.name;
    EXPECT_FALSE(pg->PausePressed) << stage.name;
    Play(100);  // nothing cut short comes back
    EXPECT_EQ(eng::World::GameObjectCount(), before) << stage.name;
    EXPECT_FALSE(pc->Kicked || pc->Initialized) << stage.name;
  }
}

TEST_F(PlaygroundTest, BeatingTheBestStoresItAtOnceAndAnnouncesItOncePerRun) {
  eng::Prefs::SetInt("BestScore", 2);
  StartRound();
  EXPECT_EQ(pg->BestScoreInt, 2);
  pg->ScoreUp(1);
  pg->ScoreUp(1);
  EXPECT_EQ(eng::Prefs::GetInt("BestScore"), 2);
  EXPECT_FALSE(PlaygroundController::NewBestShown());
  pg->ScoreUp(1);
  EXPECT_EQ(eng::Prefs::GetInt("BestScore"), 3);
  EXPECT_EQ(pg->FeverTxt->text, "new_rec");
  pg->Release();
  StartRound();
  pg->FeverTxt->text.clear();
  for (int i = 0; i < 4; ++i) pg->ScoreUp(1);
  EXPECT_EQ(eng::Prefs::GetInt("BestScore"), 4);
  EXPECT_EQ(pg->FeverTxt->text, "");  // announced once in the application's run
}

TEST_F(PlaygroundTest, FirstTimeHintShowsOnceUntilTheFirstTouch) {
  eng::GameObject* hand = eng::GameObject::Create("Hand");
  hand->SetActive(false);
  auto* hint = eng::GameObject::Create("Hint")->AddComponent<KickHint>();
  hint->Hand = hand;
  StartRound();
  EXPECT_TRUE(hand->activeSelf());
  Play(100);
  EXPECT_TRUE(hint->showing());
  pc->KickTouchDown({0, 0});
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(eng::Prefs::GetInt(KickHint::kShownKey), 1);
  pg->Release();
  StartRound();
  EXPECT_FALSE(hand->activeSelf());
}

TEST_F(PlaygroundTest, DumpReportsTheRound) {
  StartRound();
  nlohmann::json round = eng::Engine::DumpState()["round"];
  EXPECT_EQ(round["balls"], 3);
  EXPECT_EQ(round["initialized"], true);
  EXPECT_EQ(round["trajectory_points"], 15);
  EXPECT_TRUE(round["ball"].is_object());
  EXPECT_TRUE(round["target"]["moving"].is_boolean());
  EXPECT_TRUE(round["can"].is_object());
}

}  // namespace

// A positive star keeps the lit stars a moment, then the win screen follows, and the panel does
// not come back in the session; once the evaluation is over it never shows.
TEST_F(PlaygroundTest, APositiveStarEndsTheRateMePanelForTheSessionAndClosesEndItForGood) {
  eng::Application::SetHeadless(true);  // the store page is logged, not handed to an opener
  StartRound();
  for (int round = 1; round <= 3; ++round) {
    pg->HideWinScreen();
    pg->EndRound();
  }
  ASSERT_TRUE(pg->RateMeShown());
  Tesk::RateMePlugin::StarScript::OnStarClicked().Invoke(true, 0);
  ASSERT_TRUE(RunUntil([&] { return pg->WinScreenShown(); }, 200));
  EXPECT_FALSE(pg->RateMeShown());
  EXPECT_EQ(Tesk::RateMePlugin::RateMeModule::countOfPositiveReview(), 1);
  for (int round = 4; round <= 8; ++round) {
    pg->HideWinScreen();
    pg->EndRound();
    EXPECT_FALSE(pg->RateMeShown()) << round;
  }
}

TEST_F(PlaygroundTest, ThreeStoredClosesMeanTheThirdRoundEndsInTheWinScreen) {
  eng::Prefs::SetInt("RateMeModule:closed", 3);
  StartRound();
  for (int round = 1; round <= 3; ++round) {
    pg->HideWinScreen();
    pg->EndRound();
  }
  EXPECT_FALSE(pg->RateMeShown());
  EXPECT_TRUE(pg->WinScreenShown());
}
