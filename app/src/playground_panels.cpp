// The playground's panels: the sliding pause-button strip with the pause dimmer and caption,
// the win screen with its counting numbers and buttons, the rate-me panel, and the rain
// effects of a bonus ball.
#include <string>

#include "app/effects.h"
#include "app/game_scene.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/platform_services/rate_me_close_button.h"
#include "framework/platform_services/rate_me_panel_script.h"
#include "framework/platform_services/rate_me_rate_button.h"
#include "framework/platform_services/rate_me_star_script.h"
#include "framework/platform_services/rate_me_text_script.h"
#include "game/gameplay/count_up_text.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "game/gameplay/win_screen_panel.h"
#include "game/shell/touch_blocker.h"
#include "playground_parts.h"
#include "ui_build.h"

namespace app::playground {
namespace {

using B = ButtonController::Button;
constexpr int kUiLayer = GameSceneLayers::kUi;
constexpr float kWinScreenHiddenY = 12;  // world units above the view, where Release puts it

eng::Camera& GuiCamera(PlaygroundParts& p) {
  if (eng::GameObject* cam = eng::GameObject::Find("GUI Camera"))
    if (auto* c = cam->GetComponent<eng::Camera>()) return *c;
  return *p.camera;
}

// A world-space canvas for texts that ride on a world panel: its origin on the panel's.
eng::RectTransform* PanelCanvas(const char* name, eng::GameObject* panel, PlaygroundParts& p) {
  eng::RectTransform* canvas = ui::CameraCanvas(name, &panel->transform(), GuiCamera(p));
  canvas->transform().SetLocalPosition({0, 0, 0});
  return canvas;
}

// A full-view dimmer on the interface layer, transparent and hidden until used.
eng::SpriteRenderer* Dimmer(const char* name, PlaygroundParts& p, int order) {
  auto* go = eng::GameObject::Create(name, &p.root->transform());
  go->set_layer(kUiLayer);
  go->transform().SetLocalScale({400, 100, 1});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  eng::SpriteOptions centred;
  centred.pivotFromSvgOrigin = false;
  sr->sprite = eng::Sprites::Load("art/ui/panels/dimmer.svg", centred);
  sr->color = {0.08f, 0.06f, 0.12f, 0};
  sr->set_sortingLayerName("UI");
  sr->sortingOrder = order;
  go->SetActive(false);
  return sr;
}

eng::Text* PanelText(const char* name, eng::Transform* canvas, eng::Vec2 at, eng::Vec2 size,
                     std::string_view key, int font, eng::Color color, bool localized) {
  auto* rt = ui::Place(name, canvas, {0.5f, 0.5f}, at, size);
  eng::Text* t = localized ? ui::AddLocalizedText(rt, key, font, color)
                           : ui::AddText(rt, std::string(key), font, color);
  ui::AddOutline(t, 4);
  t->verticalOverflow = eng::VerticalWrap::Overflow;
  return t;
}

// A caption whose longer translations get smaller, down to a size still legible on a phone
// (canvas units of the 1080-high reference), rather than spill out of its place.
eng::Text* Shrinkable(eng::Text* text) {
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 28;
  text->resizeTextMaxSize = text->fontSize;
  text->verticalOverflow = eng::VerticalWrap::Truncate;
  return text;
}

// The strip at the top left: pause at its right end shows alone; opened, the menu, restart
// and sound buttons slide out beside it. Its buttons are world buttons riding the canvas.
void BuildPauseStrip(PlaygroundParts& p) {
  PlaygroundController& pg = *p.playground;
  PlaygroundController::Wiring& w = p.playground_wiring;
  eng::RectTransform* canvas = ui::CameraCanvas("Pause canvas", &p.root->transform(), GuiCamera(p));
  auto* strip = ui::Place("Pause buttons", &canvas->transform(), {0, 1}, {-476, -20}, {640, 160});
  w.pause_panel = strip;
  pg.pause_closed = {-476, -20};
  pg.pause_opened = {20, -20};
  // The buttons keep their world size under the canvas's scale.
  const float scale = ui::kUiArtScale / canvas->transform().localScale().x;
  auto place = [scale](ButtonController* b, float x) {
    b->transform().SetLocalPosition({x, -80, 0});
    b->transform().SetLocalScale({scale, scale, 1});
  };
  place(ui::WorldButton("Menu", &strip->transform(), B::Menu, "menu", {}, kUiLayer, "UI", 30), 80);
  place(ui::WorldButton("Restart", &strip->transform(), B::Restart, "restart", {}, kUiLayer, "UI",
                        30),
        240);
  place(ui::WorldRadioButton("Sounds", &strip->transform(), B::Sounds, "sound_on", "sound_off", {},
                             kUiLayer, "UI", 30),
        400);
  place(ui::WorldButton("Pause", &strip->transform(), B::Pause, "pause", {}, kUiLayer, "UI", 30),
        560);

  // The pause panel takes every touch on its dimmer: nothing under it can be pressed, and no
  // aim is taken there for a kick on resume.
  eng::GameObject* dimmer = Dimmer("Pause dimmer", p, 10)->gameObject();
  dimmer->AddComponent<eng::BoxCollider2D>()->set_size({0.16f, 0.16f});  // the art's 16 units
  dimmer->AddComponent<TouchBlocker>();
  w.pause_dimmer = dimmer;
  auto* caption =
      ui::WorldSprite("Pause caption", &p.root->transform(), "art/ui/buttons/button_pause_up.svg",
                      {0, 0.4f, 0}, "UI", 11, 2.4f * ui::kUiArtScale);
  caption->gameObject()->set_layer(kUiLayer);
  caption->material = eng::Material::Create("Pause caption", {1, 1, 1, 0});
  w.pause_caption = caption;
}

void BuildWinScreen(PlaygroundParts& p) {
  PlaygroundController::Wiring& w = p.playground_wiring;
  w.win_dimmer = Dimmer("Win dimmer", p, 40);

  auto* win = eng::GameObject::Create("Win screen", &p.root->transform());
  win->transform().SetPosition({0, kWinScreenHiddenY, 0});
  win->AddComponent<WinScreenPanel>();
  w.win_screen = win;
  constexpr float kPanel = 0.78f;  // of the art's canvas size
  auto* panel = ui::WorldSprite("Panel", &win->transform(), "art/ui/panels/panel_win.svg",
                                {0, 0.3f, 0}, "UI", 41, kPanel * ui::kUiArtScale);
  panel->gameObject()->set_layer(kUiLayer);

  eng::RectTransform* canvas = PanelCanvas("Win texts", win, p);
  const float row = 90 * kPanel;  // the panel's two rows, 30..150 above and below its middle
  // The labels keep within the rows' insets, left of the numbers.
  constexpr float kLabelWidth = 340;
  const eng::Color cream{1, 0.96f, 0.84f, 1}, gold{1.f, 0.82f, 0.25f, 1};
  PanelText("Title", &canvas->transform(), {0, 300}, {700, 90}, "round_over", 64,
            eng::Color::White(), true);
  Shrinkable(PanelText("Score label", &canvas->transform(), {-125, 32 + row}, {kLabelWidth, 80},
                       "your_score", 44, cream, true));
  eng::Text* score = PanelText("Win score", &canvas->transform(), {190, 32 + row}, {260, 100}, "0",
                               80, eng::Color::White(), false);
  Shrinkable(PanelText("Coins label", &canvas->transform(), {-125, 32 - row}, {kLabelWidth, 80},
                       "coins_earned", 44, cream, true));
  eng::Text* coins = PanelText("Win coins", &canvas->transform(), {190, 32 - row}, {260, 100}, "0",
                               80, gold, false);
  w.win_score_text = score;
  w.win_coins_text = coins;
  w.win_score_counter = score->gameObject()->AddComponent<CountUpText>();
  w.win_coins_counter = coins->gameObject()->AddComponent<CountUpText>();

  ui::WorldButton("Restart", &win->transform(), B::Restart, "restart", {-1.2f, -2.9f, 0}, kUiLayer,
                  "UI", 45);
  ui::WorldButton("Menu", &win->transform(), B::Menu, "menu", {1.2f, -2.9f, 0}, kUiLayer, "UI", 45);
}

// The rate-me panel: the dimmed view behind it, the title and the prompt, five stars (the
// fourth and fifth are the positive answers), the rate button under them and the close
// button at the corner. The playground shows it; the rate-me module takes its answers.
void BuildRateMe(PlaygroundParts& p) {
  using namespace Tesk::RateMePlugin;
  auto* rate = eng::GameObject::Create("RateMe", &p.root->transform());
  rate->SetActive(false);  // its parts start when the panel first shows, not while built
  eng::RectTransform* canvas = PanelCanvas("Rate me canvas", rate, p);
  canvas->GetComponent<eng::Canvas>()->sortingOrder = 20;  // over the other panels' texts
  eng::RectTransform* root = ui::Fill("Rate me panel", &canvas->transform());
  auto* dim = root->gameObject()->AddComponent<eng::Image>();
  dim->color = {0.08f, 0.06f, 0.12f, 0};  // a plain rectangle; the panel fades it in
  root->gameObject()->AddComponent<PanelScript>()->background = dim;

  eng::RectTransform* body =
      ui::Place("Body", &root->transform(), {0.5f, 0.5f}, {0, 0}, {800, 560});
  ui::AddImage(body, "art/ui/panels/panel_rate.svg");
  eng::Transform* panel = &body->transform();
  Shrinkable(
      PanelText("Title", panel, {0, 212}, {600, 80}, "rate_us", 50, eng::Color::White(), true));
  eng::RectTransform* prompt = ui::Place("Prompt", panel, {0.5f, 0.5f}, {0, 105}, {660, 100});
  eng::Text* prompt_text = ui::AddText(prompt, "", 36, ui::kInk);
  Shrinkable(prompt_text)->resizeTextMinSize = 22;
  prompt->gameObject()->AddComponent<TextScript>();

  constexpr float kStarStep = 124;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Star" + std::to_string(i + 1);
    eng::RectTransform* rt =
        ui::Place(name.c_str(), panel, {0.5f, 0.5f}, {(float(i) - 2) * kStarStep, -20}, {112, 112});
    ui::AddImage(rt, "art/ui/rate_me/star.svg")->raycastTarget = true;
    rt->gameObject()->AddComponent<StarScript>()->positive = i >= 3;
  }
  // Tinted rather than swapped, so that it shows faded until a star is chosen.
  eng::Button* rate_button = ui::LookButton("Rate", panel, "rate", {0, -175}, {150, 160});
  rate_button->transition = eng::Transition::ColorTint;
  rate_button->gameObject()->AddComponent<RateButtonScript>();
  ui::LookButton("Close", panel, "close", {372, 252}, {108, 118})
      ->gameObject()
      ->AddComponent<CloseButton>();
  p.playground_wiring.rate_me = rate;
}

void BuildRain(PlaygroundParts& p) {
  const eng::Vec2 area{2 * p.half_width, 2 * p.half_height};
  auto* coins = eng::GameObject::Create("Coin rain", &p.root->transform());
  coins->transform().SetPosition({0, p.top(), 0});
  p.playground_wiring.coins_rain = AddCoinRain(coins, area);
  coins->SetActive(false);
  auto* balls = eng::GameObject::Create("Ball rain", &p.root->transform());
  balls->transform().SetPosition({0, p.top(), 0});
  p.playground_wiring.balls_rain = AddBallRain(balls, area);
}

}  // namespace

void BuildPanels(PlaygroundParts& p) {
  BuildPauseStrip(p);
  BuildWinScreen(p);
  BuildRateMe(p);
  BuildRain(p);
  BuildBallShop(p);
  BuildRewardButton(p.playground_wiring.win_screen);
}

}  // namespace app::playground
