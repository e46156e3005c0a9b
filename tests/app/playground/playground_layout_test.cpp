/*
 * Checks the playground scene as it is built and as it starts: that references, sounds and
 * templates are set, that a round puts a target and a ball on screen, that the kick hint shows a
 * drag that really kicks, and that the ball panel matches the ball's looks. The tests share a
 * fixture that supplies the scene's root, camera, window and frame stepping. Those that play a
 * round switch the root on, run a frame and then call Init, in that order.
 */
#include "app/playground_layout.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_scene.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/gameplay/ball_controller.h"
#include "game/gameplay/ball_shop.h"
#include "game/gameplay/balls_panel.h"
#include "game/gameplay/camera_controller.h"
#include "game/gameplay/count_up_text.h"
#include "game/gameplay/kick_hint.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "game/gameplay/reward_button.h"
#include "game/gameplay/shop_item.h"
#include "game/gameplay/target_controller.h"
#include "game/shell/get_screen.h"
#include "game/shell/input_manager.h"
#include "game/world/parallax_background.h"
#include "playground_scene.h"

namespace {

using PlaygroundLayoutTest = test::PlaygroundSceneTest;

// The body neither switches the root on nor calls Init, so it checks what building the scene has
// set, not what a running round fills in.
TEST_F(PlaygroundLayoutTest, EveryFieldTheRoundNeedsIsSet) {
  PlayerController* pc = PlayerController::Instance();
  PlaygroundController* pg = PlaygroundController::Instance();
  ASSERT_NE(pc, nullptr);
  ASSERT_NE(pg, nullptr);
  EXPECT_EQ(pg->self.get(), root);

  // Templates are referred to by name, so a misspelt one would otherwise show only when a round
  // instantiates it.
  for (const std::string& name :
       {pc->BallTemplate, pc->ShadowTemplate, pc->TargetTemplate, pc->trajectory_point_template})
    EXPECT_TRUE(eng::Templates::Exists(name)) << name;
  EXPECT_TRUE(pc->TargetParent && pc->RedFlag && pc->BlueFlag && pc->Boom && pc->PlayerTransform &&
              pc->trajectory_group && pc->WindImgLeft && pc->WindImgRight && pc->AnglePos &&
              pc->canvasUi && pc->AngleImg && pc->skeleton && pc->CanSource);
  EXPECT_EQ(pc->Corners.size(), 4u);
  EXPECT_GE(pc->CanSprites.size(), 2u);
  for (const CanSprite& look : pc->CanSprites) EXPECT_TRUE(look.Can && look.CanCrushed);
  EXPECT_FALSE(pc->ClearHitTexts.empty());
  for (auto* list : {&pc->KickSounds, &pc->CanHitSounds, &pc->CoinSounds, &pc->HitCheerSounds,
                     &pc->MissSounds, &pg->WinSound, &pg->Whistle}) {
    // The list has to be checked first, because the loop below would pass on an empty one without
    // testing anything.
    ASSERT_FALSE(list->empty());
    for (auto& clip : *list) EXPECT_GT(clip->length(), 0) << clip->name();
  }
  for (auto* clip : {&pc->Footsteps, &pg->BackgroundMusic, &pg->CoinShower, &pg->WinScreenAudio})
    EXPECT_GT((*clip)->length(), 0) << (*clip)->name();

  EXPECT_TRUE(pg->BallsTxt && pg->ScoreTxt && pg->ScoreHugeTxt && pg->CoinsTxt && pg->WinScoreTxt &&
              pg->WinCoinsTxt && pg->BestScoreTxt && pg->MessageTxt && pg->FeverTxt &&
              pg->GoalTxt && pg->ScoreAdderTxt && pg->WindForceTxt);
  EXPECT_TRUE(pg->WinScoreCounter && pg->WinCoinsCounter && pg->FadeWinScreen && pg->WinScreen &&
              pg->PauseFade && pg->HugeScore && pg->CoinsPanel && pg->PausePanel &&
              pg->pause_text && pg->pause_text->material && pg->BallImg && pg->CoinsRain &&
              pg->BallsRain && pg->RateMe);
  ASSERT_NE(CameraController::Instance(), nullptr);
  EXPECT_TRUE(CameraController::Instance()->Parallax);

  // The templates carry what the ball and the target look up.
  eng::GameObject* ball = eng::Templates::Instantiate(pc->BallTemplate);
  // Ends the test on null, since the checks below go through the pointer.
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->tag(), "Ball");
  EXPECT_NE(ball->transform().Find("Fire"), nullptr);
  EXPECT_FALSE(ball->GetComponent<BallController>()->balls.empty());
  eng::GameObject* target = eng::Templates::Instantiate(pc->TargetTemplate);
  ASSERT_NE(target, nullptr);
  // A slash makes a path: Banka is looked up as a child of Board.
  for (const char* child : {"Stick", "Shadow", "Board", "Board/Banka", "coin"})
    EXPECT_NE(target->transform().Find(child), nullptr) << child;
  auto* gates = target->GetComponent<TargetController>();
  EXPECT_TRUE(gates->CanCollider && gates->BoardCollider && gates->CoinCollider);
}

TEST_F(PlaygroundLayoutTest, ARoundStartsOnScreen) {
  root->SetActive(true);
  Frames(1);
  PlaygroundController::Instance()->Init();
  // Gives the round time to bring in the target and the ball before they are measured.
  Frames(40);
  PlayerController* pc = PlayerController::Instance();
  ASSERT_TRUE(pc->CurrentTarget);
  ASSERT_TRUE(pc->CurrentBall);
  const eng::Vec3 target = pc->CurrentTarget->transform().position();
  EXPECT_GT(target.x, 0.5f);
  // With a camera half height of 5, 5 * aspect is the right edge, so the target has to stand in
  // the right half of the view. The ball's height counts from the same 5: -5 + 2 puts it 2 units
  // above the bottom edge, give or take 0.05.
  EXPECT_LT(target.x, 5 * main->aspect());
  EXPECT_NEAR(pc->CurrentBall->transform().position().y, -5 + 2.0f, 0.05f);

  eng::SurfacePtr frame = window->CaptureSurface(1);
  ASSERT_TRUE(frame);
  // The picture is saved only when the variable is set; the check itself is that a frame can be
  // captured.
  if (const char* out = std::getenv("FIELDSHOT_PLAYGROUND_PNG")) IMG_SavePNG(frame.get(), out);
}

TEST_F(PlaygroundLayoutTest, TheHintShowsADragThatKicksWhenCopied) {
  // The hand's gesture, copied by a new player, must start on the kick area and stay inside
  // the margin where an aim is cancelled.
  root->SetActive(true);
  Frames(1);
  PlaygroundController::Instance()->Init();
  PlayerController* pc = PlayerController::Instance();
  auto* hint = eng::GameObject::Find("Kick area")->GetComponent<KickHint>();
  ASSERT_NE(hint, nullptr);
  // Both ends of the hint's drag are offsets from the ball's place, so they are turned into world
  // points before they are compared with the kick area and the screen.
  const eng::Vec2 spot = pc->BallPosition.xy();
  const eng::Vec2 from = spot + hint->dragFrom, to = spot + hint->dragTo;
  EXPECT_TRUE(
      eng::GameObject::Find("Kick area")->GetComponent<eng::Collider2D>()->bounds().Contains(from));
  // Testing the two ends covers a straight drag: the area one unit inside the screen's edges is a
  // rectangle, so a line between two points in it cannot leave it.
  for (eng::Vec2 p : {from, to})
    EXPECT_TRUE(p.x > GetScreen::left() + 1 && p.x < GetScreen::right() - 1 &&
                p.y > GetScreen::bottom() + 1 && p.y < GetScreen::top() - 1)
        << p.x << "," << p.y;
  // A real kick forward and up.
  const eng::Vec2 f = pc->GetForceFrom(from, to);
  EXPECT_GT(f.x, 0);
  EXPECT_GT(f.y, 0);

  // The same drag then goes through the touch handlers in their real order, since a good force
  // alone does not prove that they accept it.
  pc->KickTouchDown(from);
  pc->KickTouchMove(to);
  pc->KickTouchUp(to);
  EXPECT_TRUE(pc->EnableKick);
}

}  // namespace

namespace {

// The ball panel offers every look the ball can wear, in the ball's order, each item with its
// controls; it opens during a round and closes without leaving play stopped.
TEST_F(PlaygroundLayoutTest, TheBallPanelListsEveryLookAndOpensDuringARound) {
  root->SetActive(true);
  Frames(1);
  PlaygroundController::Instance()->Init();
  Frames(5);
  BallsPanel* panel = BallsPanel::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(BallShop::IsOwned(0));

  // This spare ball serves only to count the looks, so a look added to the template needs no new
  // number here, only its shop item.
  eng::GameObject* ball = eng::Templates::Instantiate(PlayerController::Instance()->BallTemplate);
  const size_t looks = ball->GetComponent<BallController>()->balls.size();
  std::vector<ShopItem*> items;
  // The panel is still hidden at this point, so the search has to include inactive objects.
  root->GetComponentsInChildren(items, true);
  ASSERT_EQ(items.size(), looks);
  for (size_t i = 0; i < items.size(); ++i) {
    // The order matters as well as the number: item i has to carry ID i, the place of its look in
    // the ball's list.
    EXPECT_EQ(items[i]->ID, int(i));
    EXPECT_TRUE(items[i]->txt && items[i]->buy && items[i]->slctd && items[i]->priceGo &&
                items[i]->selectBttn);
  }

  panel->Show();
  Frames(3);
  EXPECT_TRUE(panel->isVisible);
  EXPECT_TRUE(PlaygroundController::Instance()->BallsPanelVisible);
  panel->Hide();
  // Hiding is given many more frames than showing, so that it has finished when the two flags are
  // read.
  Frames(60);
  EXPECT_FALSE(panel->isVisible);
  EXPECT_FALSE(PlaygroundController::Instance()->BallsPanelVisible);

  // No advertising module: the reward button is never shown.
  std::vector<RewardButton*> rewards;
  root->GetComponentsInChildren(rewards, true);
  // Exactly one button has to be found before the next line reads rewards[0].
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_FALSE(rewards[0]->gameObject()->activeSelf());
}

}  // namespace
