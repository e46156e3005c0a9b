// A small playground built in code: a camera, a field, templates of ball, shadow, target and
// dot with art from the assets, and the round's controllers wired to a few texts and panels.
#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/gameplay/ball_controller.h"
#include "game/gameplay/ball_shadow.h"
#include "game/gameplay/camera_controller.h"
#include "game/gameplay/can_controller.h"
#include "game/gameplay/coin_controller.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "game/gameplay/target_controller.h"
#include "game/shell/get_screen.h"
#include "game/world/parallax_background.h"
#include "game/world/parallax_plane_base.h"
#include "support/engine_fixture.h"

namespace test {

// SetUp builds the whole scene but starts no round: a test calls StartRound first and then drives
// the game with Play, RunUntil or the helpers built on them. Frames alone moves the engine but not
// the playground, whose Process has to be called once per frame. Touches are fed straight to the
// player controller in world points, with no camera or screen conversion in between.
class PlaygroundTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Tweens::Setup();

    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->orthographicSize = 5;
    auto* camera_controller = cam->AddComponent<CameraController>();

    // The field is the one plane of the background, moving by the full scroll.
    field = eng::GameObject::Create("Field");
    auto* plane = field->AddComponent<ParallaxPlaneBase>();
    plane->parallaxFactor = 1;
    // The plane moves the very object it sits on, so the field is both the plane and its group.
    plane->BackgroundGroup = field;
    auto* background = eng::GameObject::Create("Background")->AddComponent<ParallaxBackground>();
    ParallaxBackground::Wiring scenery;
    scenery.camera = camera;
    scenery.moving_planes = {plane};
    background->Bind(scenery);
    camera_controller->Bind({.parallax = background});
    // Only stores the builders. The names given to the player controller below must match the
    // registered ones letter for letter.
    RegisterTemplates();

    eng::GameObject* root = eng::GameObject::Create("Playground");
    pg = root->AddComponent<PlaygroundController>();
    pc = root->AddComponent<PlayerController>();
    PlayerController::Wiring shooting;
    shooting.ball_template = "TestBall";
    shooting.shadow_template = "TestShadow";
    shooting.target_template = "TestTarget";
    shooting.trajectory_dot_template = "TestDot";
    shooting.trajectory_group = eng::GameObject::Create("Dots");
    shooting.field = field;
    // Each entry pairs the whole can with its crushed picture, so the two paths of a pair have to
    // stay together.
    shooting.can_looks = {{Art("cans/can_0_soda.svg"), Art("cans/can_0_soda_crushed.svg")},
                          {Art("cans/can_1_tin.svg"), Art("cans/can_1_tin_crushed.svg")}};
    // The first letter of the name picks the field: 'R' fills red_flag and anything else
    // blue_flag, so a third name in this list would overwrite one of the two.
    for (const char* name : {"RedFlag", "BlueFlag"}) {
      eng::GameObject* flag = eng::GameObject::Create(name);
      flag->AddComponent<eng::SpriteRenderer>();
      flag->AddComponent<eng::Animator>();
      flag->SetActive(false);
      (name[0] == 'R' ? shooting.red_flag : shooting.blue_flag) = flag;
    }
    pc->Bind(shooting);
    // Set on the fields after Bind, so the rounds and kicks of the tests do not hang on the
    // component's own defaults.
    pc->BallsPerLevel = 3;
    pc->TargetsPerBoss = 5;
    pc->MaxDistance = 3;
    pc->power = 2;
    pc->PlayerForce = 400;

    PlaygroundController::Wiring round;
    round.balls_text = MakeText("Balls");
    round.score_text = MakeText("Score");
    round.coins_text = MakeText("Coins");
    round.message_text = MakeText("Message");
    round.fever_text = MakeText("Feaver");
    round.goal_text = MakeText("Goal");
    round.score_adder_text = MakeText("Adder");
    round.wind_text = MakeText("Wind");
    // MakeText adds only a Text, so this counts on the object getting a RectTransform along with
    // it. If it did not, the panel would be null.
    round.pause_panel = MakeText("PausePanel")->GetComponent<eng::RectTransform>();
    round.coins_panel = MakeText("CoinsPanel")->GetComponent<eng::RectTransform>();
    round.win_screen = eng::GameObject::Create("WinScreen");
    round.rate_me = eng::GameObject::Create("RateMe");
    round.rate_me->SetActive(false);
    pg->Bind(round);

    // Without ground the ball falls for ever; a floor below the field ends slow shots.
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->set_tag("Ground");
    // The box is 1 high and centred half a unit below the screen, so its top lies exactly on the
    // lower edge: with a bottom of -5 it spans -6 to -5. Its width of 200 reaches 100 units to
    // each side.
    ground->transform().SetPosition({0, GetScreen::bottom() - 0.5f, 0});
    ground->AddComponent<eng::BoxCollider2D>()->set_size({200, 1});
  }

  // Static, so that the template builders, which capture nothing, can call it. Paths are relative
  // to the art folder.
  static const eng::Sprite* Art(const char* path) {
    return eng::Sprites::Load(std::string("art/") + path);
  }

  eng::Text* MakeText(const char* name) {
    return eng::GameObject::Create(name)->AddComponent<eng::Text>();
  }

  static void RegisterTemplates() {
    eng::Templates::Register("TestBall", [](eng::Transform* parent) {
      eng::GameObject* ball = eng::GameObject::Create("Ball", parent);
      ball->set_tag("Ball");
      ball->AddComponent<eng::SpriteRenderer>()->sprite = Art("balls/ball_0_classic.svg");
      ball->AddComponent<eng::Rigidbody2D>()->set_mass(1);
      ball->AddComponent<eng::CircleCollider2D>()->set_radius(0.25f);
      // The renderer starts with the first of these looks, so the ball already has a picture
      // before the controller chooses one.
      ball->AddComponent<BallController>()->balls = {Art("balls/ball_0_classic.svg"),
                                                     Art("balls/ball_1_beach.svg")};
      eng::GameObject* fire = eng::GameObject::Create("Fire", &ball->transform());
      fire->AddComponent<eng::ParticleSystem>();
      return ball;
    });
    eng::Templates::Register("TestShadow", [](eng::Transform* parent) {
      eng::GameObject* shadow = eng::GameObject::Create("Shadow", parent);
      shadow->AddComponent<eng::SpriteRenderer>()->sprite = Art("target/shadow.svg");
      shadow->AddComponent<BallShadow>();
      return shadow;
    });
    eng::Templates::Register("TestDot", [](eng::Transform* parent) {
      eng::GameObject* dot = eng::GameObject::Create("Dot", parent);
      dot->AddComponent<eng::SpriteRenderer>()->sprite = Art("fx/trajectory_dot.svg");
      return dot;
    });
    eng::Templates::Register("TestTarget", [](eng::Transform* parent) {
      eng::GameObject* root = eng::GameObject::Create("Target", parent);
      // The children inherit this scale: a part 1 unit wide in its own space is 2 wide in the
      // world, colliders included.
      root->transform().SetLocalScale({2, 2, 1});
      auto* gates = root->AddComponent<TargetController>();
      auto part = [](const char* name, eng::Transform* under, const char* art) {
        eng::GameObject* o = eng::GameObject::Create(name, under);
        o->AddComponent<eng::SpriteRenderer>()->sprite = Art(art);
        return o;
      };
      part("Stick", &root->transform(), "target/stick.svg");
      part("Shadow", &root->transform(), "target/shadow.svg");
      eng::GameObject* board = part("Board", &root->transform(), "target/board.svg");
      board->set_tag("Board");
      auto* board_box = board->AddComponent<eng::BoxCollider2D>();
      // A child of the board, so it follows when the board moves, while the coin below hangs on
      // the root and does not.
      eng::GameObject* can = part("Banka", &board->transform(), "cans/can_0_soda.svg");
      can->set_tag("Banka");
      can->AddComponent<eng::Rigidbody2D>();
      auto* can_box = can->AddComponent<eng::BoxCollider2D>();
      can->AddComponent<CanController>();
      eng::GameObject* coin = part("coin", &root->transform(), "target/coin_0.svg");
      auto* coin_coll = coin->AddComponent<eng::CircleCollider2D>();
      // As a trigger the coin reports the touch without deflecting the ball, so picking it up does
      // not change the flight.
      coin_coll->set_isTrigger(true);
      coin->AddComponent<CoinController>();
      // Bound last, when all three colliders exist. The stick, the shadow and the board object
      // itself are not passed in, only placed in the tree under their names.
      gates->Bind(
          {.can_collider = can_box, .board_collider = board_box, .coin_collider = coin_coll});
      return root;
    });
  }

  // One round started as the game manager starts it, with a frame to settle.
  void StartRound() {
    // The frame after Init runs without Process, so the first playground step comes from Play or
    // RunUntil.
    pg->Init();
    Frames(1);
  }

  // A whole drag on the kick area, in world points.
  void Drag(eng::Vec2 from, eng::Vec2 to) {
    // All three touches fall in the same frame and no frame is run here. The kick follows later,
    // so callers wait for Kicked before they go on.
    pc->KickTouchDown(from);
    pc->KickTouchMove(to);
    pc->KickTouchUp(to);
  }

  // Frames until `done` holds, at most `limit`; whether it held.
  bool RunUntil(const std::function<bool()>& done, int limit = 1000) {
    // Running out of frames only returns false and does not fail the test, so a caller that
    // depends on the condition has to assert the result.
    return FramesUntil(done, limit, [&] { pg->Process(); });
  }

  // Frames with the playground's step, as the game manager runs them.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      pg->Process();
    }
  }

  // The ball touching the live target's can, as the physics reports it.
  void HitCan() {
    TargetController* gates = pc->CurrentTargetController.get();
    // A failed assertion leaves only this helper. The calling test goes on unless it checks for
    // the failure.
    ASSERT_TRUE(gates && gates->Can && pc->CurrentBall);
    // Each side is told about the other: the can receives the ball and the ball receives the can.
    // The handlers are called directly, so the hit does not depend on where the ball really is.
    // The can goes first, and the can and the ball's controller are read again after that, so both
    // must outlive its handler.
    eng::Collision2D to_can;
    to_can.gameObject = pc->CurrentBall.get();
    gates->Can->GetComponent<CanController>()->OnCollisionEnter2D(to_can);
    eng::Collision2D to_ball;
    to_ball.gameObject = gates->Can.get();
    pc->CurrentBallController->OnCollisionEnter2D(to_ball);
  }

  // Kicks and hits the can, then waits until the next shot is ready.
  void ScoreOnce() {
    // A pull back and down, which kicks forward and up. The direction need not be exact, because
    // HitCan reports the hit itself.
    Drag({0, 0}, {-1, -1});
    ASSERT_TRUE(RunUntil([&] { return pc->Kicked; }));
    HitCan();
    // Waits until the next shot is set up, so calls can follow one another directly.
    ASSERT_TRUE(RunUntil([&] { return pc->Initialized; }));
  }

  // Kicks straight down and waits for the shot to end as a miss and the next one to be ready.
  void MissOnce() {
    // Press and release are at the same point, so the pull has no length and carries no aim.
    pc->KickTouchDown({0, 0});
    pc->KickTouchUp({0, 0});
    ASSERT_TRUE(RunUntil([&] { return pc->Reloading; }));
    // A miss can also end the round, and then no next shot comes but the win screen or the rating
    // panel, so either of them ends the wait too. The result is not asserted: after 1000 frames
    // the helper simply returns.
    RunUntil([&] { return pc->Initialized || pg->WinScreenShown() || pg->RateMeShown(); });
  }

  // All three are null until SetUp has run. They are plain pointers that do not keep their objects
  // alive, and both controllers sit on the same "Playground" object.
  eng::GameObject* field = nullptr;
  PlaygroundController* pg = nullptr;
  PlayerController* pc = nullptr;
};

}  // namespace test
