// What Bind reports for the shell's controllers: the required references left empty, named in
// one line; nothing for optional ones.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/shell/game_manager.h"
#include "game/shell/menu_controller.h"
#include "game/unwired.h"
#include "support/engine_fixture.h"

namespace {

using test::Case;
using test::Make;

using ShellWiringTest = test::EngineTest;

TEST_F(ShellWiringTest, GameManagerBindNamesTheCover) {
  using Wiring = GameManager::Wiring;
  // Each row starts from a copy of this value, so the row that changes nothing shows that a full
  // wiring gives no warning line.
  const Wiring full{.fade_screen = Make<eng::SpriteRenderer>("Cover")};
  const Case<Wiring> cases[] = {
      {[](Wiring&) {}, nullptr},
      {[](Wiring& w) { w = {}; }, "GameManager: not wired: fade_screen"},
  };
  // The log is cleared before each Bind, so a line logged while the controller was being made
  // can't count against the first row.
  test::ExpectBindReports(*Make<GameManager>("GameManager"), full, cases, lines);
}

TEST_F(ShellWiringTest, MenuBindNamesTheQuitConfirmation) {
  using Wiring = MenuController::Wiring;
  Wiring full;
  full.exit_screen = eng::GameObject::Create("ExitScreen");
  full.tap_control_toggle = Make<eng::Toggle>("Control mode");
  // One Text fills both fields, because Bind is tested for empty references and not for distinct
  // ones.
  full.best_score_text = full.player_name_text = Make<eng::Text>("Text");
  const Case<Wiring> cases[] = {
      {[](Wiring&) {}, nullptr},
      {[](Wiring& w) {
         // The toggle and both texts are optional. Emptied together they give no line, and in the
         // last row, where everything is empty, exit_screen alone is named.
         w.tap_control_toggle = nullptr;
         w.best_score_text = w.player_name_text = nullptr;
       },
       nullptr},
      {[](Wiring& w) { w = {}; }, "MenuController: not wired: exit_screen"},
  };
  test::ExpectBindReports(*Make<MenuController>("Menu"), full, cases, lines);
}

}  // namespace
