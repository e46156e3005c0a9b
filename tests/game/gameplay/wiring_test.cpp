// What Bind reports for the round's controllers: the required references left empty, named in
// one line; nothing for optional ones.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/ui/text.h"
#include "game/gameplay/camera_controller.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "game/gameplay/target_controller.h"
#include "game/unwired.h"
#include "game/world/parallax_background.h"
#include "support/engine_fixture.h"

namespace {

using test::Case;
using test::Make;
using WiringTest = test::EngineTest;

// `full` holds just the required references, so the first case, which changes nothing, also shows
// that empty optional ones give no line. Each later case edits the wiring through its lambda and
// gives the exact line expected, with null for none. The edits land on a copy: the camera and
// target tests pass a const `full`.
TEST_F(WiringTest, PlayerBindNamesTheRequiredReferencesLeftEmpty) {
  using Wiring = PlayerController::Wiring;
  Wiring full;
  full.ball_template = "Ball";
  full.target_template = "Target";
  full.trajectory_dot_template = "Dot";
  full.trajectory_group = eng::GameObject::Create("Dots");
  full.field = eng::GameObject::Create("Field");
  // One blank entry is enough for the list to count as wired. Clearing the list is what gets it
  // named, as the third case shows.
  full.can_looks = {{}};
  const Case<Wiring> cases[] = {
      {[](Wiring&) {}, nullptr},  // every optional one left empty
      {[](Wiring& w) { w.field = nullptr; }, "PlayerController: not wired: field"},
      {[](Wiring& w) {
         // Two gaps that are not neighbours in the field order, to show that they still share one
         // line, joined by a comma.
         w.target_template.clear();
         w.can_looks.clear();
       },
       "PlayerController: not wired: target_template, can_looks"},
      {[](Wiring& w) { w = {}; },
       "PlayerController: not wired: ball_template, target_template, trajectory_dot_template, "
       "trajectory_group, field, can_looks"},
  };
  test::ExpectBindReports(*Make<PlayerController>("Player"), full, cases, lines);
}

TEST_F(WiringTest, PlaygroundBindNamesTheRequiredReferencesLeftEmpty) {
  using Wiring = PlaygroundController::Wiring;
  // One text stands in for all three labels, as the check asks only whether a reference is set,
  // not whether it is a different one.
  auto* text = Make<eng::Text>("Text");
  Wiring full;
  full.balls_text = full.score_text = full.coins_text = text;
  full.win_screen = eng::GameObject::Create("Win screen");
  full.rate_me = eng::GameObject::Create("Rate me");
  const Case<Wiring> cases[] = {
      {[](Wiring&) {}, nullptr},  // every optional one left empty
      {[](Wiring& w) { w.rate_me = nullptr; }, "PlaygroundController: not wired: rate_me"},
      {[](Wiring& w) { w = {}; },
       "PlaygroundController: not wired: balls_text, score_text, coins_text, win_screen, "
       "rate_me"},
  };
  // `lines` is the fixture's captured log, where the reported line is looked for.
  test::ExpectBindReports(*Make<PlaygroundController>("Playground"), full, cases, lines);
}

TEST_F(WiringTest, CameraBindNamesTheScenery) {
  using Wiring = CameraController::Wiring;
  // The scenery is the one reference the camera must have, so emptying the whole wiring names just
  // that.
  const Wiring full{.parallax = Make<ParallaxBackground>("Scenery")};
  const Case<Wiring> cases[] = {
      {[](Wiring&) {}, nullptr},
      {[](Wiring& w) { w = {}; }, "CameraController: not wired: parallax"},
  };
  test::ExpectBindReports(*Make<CameraController>("Camera"), full, cases, lines);
}

TEST_F(WiringTest, TargetBindNamesTheCollidersLeftEmpty) {
  using Wiring = TargetController::Wiring;
  // The same box fills all three collider fields. Leaving out only the middle one proves that each
  // field is checked by itself.
  auto* box = Make<eng::BoxCollider2D>("Box");
  const Wiring full{.can_collider = box, .board_collider = box, .coin_collider = box};
  const Case<Wiring> cases[] = {
      {[](Wiring&) {}, nullptr},
      {[](Wiring& w) { w.board_collider = nullptr; },
       "TargetController: not wired: board_collider"},
      {[](Wiring& w) { w = {}; },
       "TargetController: not wired: can_collider, board_collider, coin_collider"},
  };
  test::ExpectBindReports(*Make<TargetController>("Target"), full, cases, lines);
}

}  // namespace
