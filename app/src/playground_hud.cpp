// The playground's screen-space HUD (balls, score, best score, coins panel, the wind gauge
// and number, the feedback texts) and the world-space controls canvas (the tap-control
// angle gauge at the ball's foot).
#include <string>

#include "app/game_scene.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "playground_parts.h"
#include "ui_build.h"

namespace app::playground {
namespace {

using eng::Color;
using eng::Vec2;

constexpr Color kWhite = Color::White();
constexpr Color kGold{1.f, 0.82f, 0.25f, 1};
constexpr Color kClear{1, 1, 1, 0};

eng::Text* Label(const char* name, eng::Transform* parent, Vec2 anchor, Vec2 at, Vec2 size,
                 const std::string& text, int font, Color color = kWhite,
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  eng::Text* t = ui::AddText(ui::Place(name, parent, anchor, at, size), text, font, color, align);
  ui::AddOutline(t, 4);
  t->verticalOverflow = eng::VerticalWrap::Overflow;
  t->horizontalOverflow = eng::HorizontalWrap::Overflow;
  return t;
}

eng::Image* Icon(const char* name, eng::Transform* parent, Vec2 anchor, Vec2 at, Vec2 size,
                 const char* art) {
  eng::Image* image = ui::AddImage(ui::Place(name, parent, anchor, at, size), art);
  image->preserveAspect = true;
  return image;
}

// A filled half of the wind gauge, on the dial's hub.
eng::Image* WindHalf(const char* name, eng::Transform* dial, const char* art, Vec2 pivot,
                     eng::Origin90 origin, bool clockwise) {
  auto* rt = ui::Place(name, dial, {0.5f, 0.031f}, {0, 0}, {103, 103});
  rt->set_pivot(pivot);
  eng::Image* image = ui::AddImage(rt, art);
  image->type = eng::ImageType::Filled;
  image->fillMethod = eng::FillMethod::Radial90;
  image->fillOrigin = int(origin);
  image->fillClockwise = clockwise;
  image->fillAmount = 0;
  return image;
}

void BuildTopRow(PlaygroundParts& p, eng::Transform* hud) {
  PlaygroundController& pg = *p.playground;
  PlaygroundController::Wiring& w = p.playground_wiring;
  // Balls left, under the pause button at the top left, where the opened pause strip leaves
  // them in sight.
  auto* balls = ui::Place("Balls", hud, {0, 1}, {36, -190}, {260, 110});
  w.ball_icon = Icon("Ball icon", &balls->transform(), {0, 0.5f}, {0, 0}, {84, 84},
                     "art/balls/ball_0_classic.svg");
  w.balls_text = Label("Balls text", &balls->transform(), {0, 0.5f}, {96, 0}, {160, 100}, "3", 72,
                       kWhite, eng::TextAnchor::MiddleLeft);

  // The score in the middle; the flyer starts beside it and flies back into it. The score's
  // punch grows it from its foot, upwards, so that it never covers the wind gauge below.
  auto* score = ui::Place("Score", hud, {0.5f, 1}, {0, -20}, {400, 140});
  w.score_text =
      Label("Score text", &score->transform(), {0.5f, 0.5f}, {0, -65}, {300, 130}, "0", 110);
  w.score_text->GetComponent<eng::RectTransform>()->set_pivot({0.5f, 0});
  eng::Text* adder =
      Label("Score adder", &score->transform(), {0.5f, 0.5f}, {0, 0}, {300, 120}, "+ 1", 64, kGold);
  adder->color = kClear;
  w.score_adder_text = adder;
  w.win_screen_covers.push_back(score->gameObject());

  // The best score at the top right: the star, and the number right beside it.
  auto* best = ui::Place("Best", hud, {1, 1}, {-30, -30}, {260, 100});
  Icon("Best icon", &best->transform(), {0, 0.5f}, {0, 0}, {80, 80}, "art/sky/star_big.svg");
  w.best_score_text = Label("Best text", &best->transform(), {0, 0.5f}, {92, 0}, {170, 100}, "0",
                            64, kGold, eng::TextAnchor::MiddleLeft);

  // The coins panel slides in below the best score.
  auto* coins = ui::Place("Coins panel", hud, {1, 1}, {360, -140}, {300, 100});
  ui::AddImage(coins, "art/ui/panels/dimmer.svg")->color = {0.1f, 0.08f, 0.15f, 0.45f};
  Icon("Coin icon", &coins->transform(), {0, 0.5f}, {16, 0}, {76, 76}, "art/target/coin_0.svg");
  w.coins_text = Label("Coins text", &coins->transform(), {0, 0.5f}, {108, 0}, {190, 90}, "0", 60,
                       kGold, eng::TextAnchor::MiddleLeft);
  w.coins_panel = coins;
  pg.coins_closed = {360, -140};
  pg.coins_open = {-30, -140};
}

void BuildWindGauge(PlaygroundParts& p, eng::Transform* hud) {
  auto* dial = ui::Place("Wind gauge", hud, {0.5f, 1}, {0, -170}, {248, 128});
  p.playground_wiring.win_screen_covers.push_back(dial->gameObject());
  ui::AddImage(dial, "art/ui/gauges/wind_gauge_back.svg");
  p.player_wiring.wind_gauge_left =
      WindHalf("Wind left", &dial->transform(), "art/ui/gauges/wind_gauge_left.svg",
               {0.971f, 0.029f}, eng::Origin90::BottomRight, false);
  p.player_wiring.wind_gauge_right =
      WindHalf("Wind right", &dial->transform(), "art/ui/gauges/wind_gauge_right.svg",
               {0.029f, 0.029f}, eng::Origin90::BottomLeft, true);
  ui::AddImage(ui::Place("Wind hub", &dial->transform(), {0.5f, 0.031f}, {0, -20}, {40, 40}),
               "art/ui/gauges/wind_gauge_hub.svg");
  p.playground_wiring.wind_text =
      Label("Wind text", &dial->transform(), {0.5f, 0}, {0, -64}, {240, 60}, "0", 44);
}

// The status line, the bonus line, the large score and the goal text, all transparent until
// the playground shows them.
void BuildFeedback(PlaygroundParts& p, eng::Transform* hud) {
  PlaygroundController::Wiring& w = p.playground_wiring;
  eng::Text* message = ui::AddLocalizedText(
      ui::Place("Message", hud, {0.5f, 0.5f}, {0, 60}, {1200, 130}), "", 84, kWhite);
  ui::AddOutline(message, 5);
  message->color = kClear;
  w.message_text = message;

  eng::Text* bonus = ui::AddLocalizedText(
      ui::Place("Bonus", hud, {0.5f, 0.5f}, {0, 200}, {1200, 160}), "", 96, kGold);
  ui::AddOutline(bonus, 5);
  bonus->color = {kGold.r, kGold.g, kGold.b, 0};
  w.fever_text = bonus;

  auto* huge = ui::Place("Huge score", hud, {0.5f, 0.5f}, {0, 0}, {800, 400});
  w.huge_score_text =
      Label("Huge score text", &huge->transform(), {0.5f, 0.5f}, {0, 0}, {800, 400}, "0", 300);
  w.huge_score = huge->gameObject();
  huge->gameObject()->SetActive(false);

  // The goal text is placed at the can at 50 canvas units a world unit: its layer scales
  // that to the canvas's units of the view.
  auto* goal_layer = ui::Place("Goal layer", hud, {0.5f, 0.5f}, {0, 0}, {0, 0});
  const float canvas_per_world = 1080.f / (2 * p.half_height);
  goal_layer->transform().SetLocalScale({canvas_per_world / 50, canvas_per_world / 50, 1});
  eng::Text* goal = ui::AddLocalizedText(
      ui::Place("Goal", &goal_layer->transform(), {0.5f, 0.5f}, {0, 0}, {300, 60}), "", 36, kGold);
  ui::AddOutline(goal, 2);
  goal->color = {kGold.r, kGold.g, kGold.b, 0};
  w.goal_text = goal;
}

// The controls canvas in the world: the tap-control gauge, placed at the ball's foot by the
// shooting logic; only its fill shows, while an angle sweeps.
void BuildControls(PlaygroundParts& p) {
  eng::Camera* gui = nullptr;
  if (eng::GameObject* cam = eng::GameObject::Find("GUI Camera"))
    gui = cam->GetComponent<eng::Camera>();
  eng::RectTransform* canvas =
      ui::CameraCanvas("Controls canvas", &p.root->transform(), gui ? *gui : *p.camera);
  p.player_wiring.controls_canvas = canvas->gameObject();
  auto* gauge = ui::Place("Angle gauge", &canvas->transform(), {0.5f, 0.5f}, {0, 0}, {128, 128});
  gauge->set_pivot({0.031f, 0.031f});
  auto* fill_rt = ui::Fill("Angle fill", &gauge->transform());
  eng::Image* fill = ui::AddImage(fill_rt, "art/ui/gauges/angle_gauge_fill.svg");
  fill->type = eng::ImageType::Filled;
  fill->fillMethod = eng::FillMethod::Radial90;
  fill->fillOrigin = int(eng::Origin90::BottomLeft);
  fill->fillClockwise = false;
  fill->fillAmount = 0;
  p.player_wiring.angle_gauge = gauge;
  p.player_wiring.angle_fill = fill;
}

}  // namespace

void BuildHud(PlaygroundParts& p) {
  eng::RectTransform* hud = ui::OverlayCanvas("HUD", &p.root->transform(), 5);
  BuildTopRow(p, &hud->transform());
  BuildWindGauge(p, &hud->transform());
  BuildFeedback(p, &hud->transform());
  BuildControls(p);
}

}  // namespace app::playground
