// The menu: the field at rest with the two characters, the title, the pulsing play button,
// the sound button, the control-mode switch, the language choice, the best score and the
// player's name, and the quit confirmation over everything.
#include <string>
#include <tuple>

#include "app/game_scene.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "framework/audio/sound_table.h"
#include "framework/diagnostics/hidden_information.h"
#include "game/shell/button_pulsation_animation.h"
#include "game/shell/get_screen.h"
#include "game/shell/menu_controller.h"
#include "game/shell/splash_controller.h"
#include "game/shell/touch_blocker.h"
#include "menu_language.h"
#include "ui_build.h"

namespace app {
namespace {

using B = ButtonController::Button;
using L = GameSceneLayers;
using eng::Vec3;

constexpr float kGroundY = -2.6f;  // world y of the field's surface in the menu
constexpr float kCharacterScale = 1.5f;
const eng::Color kDaySky{0.62f, 0.86f, 1, 1};  // tints the grey sky gradient

// The same scenery as the playground, standing still.
void Scenery(eng::Transform* parent) {
  auto* sky = ui::WorldSprite("Sky", parent, "art/sky/sky_gradient.svg", {-12, 5, 0}, "Sky", 0);
  sky->transform().SetLocalScale({24, 1, 1});
  sky->color = kDaySky;
  ui::WorldSprite("Far hills", parent, "art/parallax/far_hills.svg", {-12, kGroundY + 0.4f, 0},
                  "Background", 0, 1.2f);
  // 24 units wide, as the far hills, so that both reach the edges of a 21:9 screen.
  auto* near_hills = ui::WorldSprite("Near hills", parent, "art/parallax/near_hills.svg",
                                     {-12, kGroundY + 0.2f, 0}, "Background", 1, 1.1f);
  near_hills->transform().SetLocalScale({1.2f, 1.1f, 1});
  for (float x : {-12.f, 4.f})
    ui::WorldSprite("Trees", parent, "art/parallax/trees.svg", {x, kGroundY + 0.1f, 0},
                    "Background", 2, 0.8f);
  ui::WorldSprite("Ground", parent, "art/parallax/ground.svg", {-12, kGroundY, 0}, "Default", 0,
                  1.2f);
  ui::WorldSprite("Field", parent, "art/parallax/field.svg", {-12, kGroundY, 0}, "Default", 1,
                  1.2f);
  for (float x : {-6.5f, 6.5f}) {
    auto* cloud =
        ui::WorldSprite("Cloud", parent, x < 0 ? "art/sky/cloud_1.svg" : "art/sky/cloud_3.svg",
                        {x, 3.1f, 0}, "Sky", 2, 1.2f);
    (void)cloud;
  }
}

eng::SkeletonAnimation* Character(const char* name, eng::Transform* parent, const char* file,
                                  Vec3 at, const char* animation, bool mirrored) {
  auto* go = eng::GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalScale(
      {mirrored ? -kCharacterScale : kCharacterScale, kCharacterScale, 1});
  auto* skel = go->AddComponent<eng::SkeletonAnimation>();
  skel->SetSkeletonData(eng::LoadSkeletonData(file));
  skel->set_sortingLayerName("Player");
  skel->state().SetAnimation(0, animation, true);
  return skel;
}

// The smallest size a menu caption may shrink to, in canvas units of the 1080-high reference.
constexpr int kSmallestCaption = 32;

void ShrinkToFit(eng::Text* text, int smallest) {
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = smallest;
  text->resizeTextMaxSize = text->fontSize;
}

// A check box with its caption; the toggle itself is the box.
eng::Toggle* ControlModeToggle(eng::Transform* canvas) {
  auto* row = ui::Place("Control mode", canvas, {0, 0}, {60, 50}, {740, 110});
  auto* box_rt = ui::Place("Box", &row->transform(), {0, 0.5f}, {0, 0}, {96, 96});
  auto* box = box_rt->gameObject()->AddComponent<eng::Image>();
  box->color = ui::kInk;
  auto* inner_rt = ui::Fill("Inner", &box_rt->transform());
  inner_rt->set_sizeDelta({-16, -16});
  auto* inner = inner_rt->gameObject()->AddComponent<eng::Image>();
  inner->raycastTarget = false;
  auto* check_rt = ui::Fill("Check", &inner_rt->transform());
  check_rt->set_sizeDelta({-20, -20});
  auto* check = check_rt->gameObject()->AddComponent<eng::Image>();
  check->color = {0.3f, 0.73f, 0.27f, 1};
  check->raycastTarget = false;
  auto* toggle = box_rt->gameObject()->AddComponent<eng::Toggle>();
  toggle->graphic = check;
  toggle->SetIsOnWithoutNotify(false);
  // Long captions get smaller, or take a second line, rather than lose their end.
  auto* label_rt = ui::Place("Label", &row->transform(), {0, 0.5f}, {120, 0}, {620, 110});
  eng::Text* label = ui::AddLocalizedText(label_rt, "tap_control", 52, eng::Color::White(),
                                          eng::TextAnchor::MiddleLeft);
  ShrinkToFit(label, kSmallestCaption);
  ui::AddOutline(label);
  return toggle;
}

// The quit confirmation: a dimmer, a panel with the question and the two answers. It lives on
// the popup canvas, over every other interface.
eng::GameObject* ExitScreen() {
  eng::GameObject* canvas = eng::GameObject::Find("Popup Canvas");
  auto* screen = ui::Fill("ExitScreen", canvas ? &canvas->transform() : nullptr);
  eng::Transform* t = &screen->transform();
  eng::SpriteOptions centred;
  centred.pivotFromSvgOrigin = false;
  // Under the canvas one unit is one reference pixel; art is 100 units per world unit.
  auto* dim = eng::GameObject::Create("Dimmer", t);
  dim->set_layer(L::kPopup);
  dim->transform().SetLocalScale({24000, 14000, 1});
  auto* dim_sr = dim->AddComponent<eng::SpriteRenderer>();
  dim_sr->sprite = eng::Sprites::Load("art/ui/panels/dimmer.svg", centred);
  dim_sr->color = {0.08f, 0.06f, 0.12f, 0.6f};
  dim_sr->set_sortingLayerName("Popup");
  // Nothing under the confirmation can be pressed while it shows.
  dim->AddComponent<eng::BoxCollider2D>()->set_size({0.16f, 0.16f});
  dim->AddComponent<TouchBlocker>();
  auto* panel =
      ui::WorldSprite("Panel", t, "art/ui/panels/panel_quit.svg", {0, 0, 0}, "Popup", 1, 100);
  panel->gameObject()->set_layer(L::kPopup);
  for (auto [name, type, look, x] : {std::tuple{"QuitYes", B::QuitYes, "quit_yes", -170.f},
                                     std::tuple{"QuitNo", B::QuitNo, "quit_no", 170.f}}) {
    ButtonController* b = ui::WorldButton(name, t, type, look, {x, -90, 0}, L::kPopup, "Popup", 2);
    b->transform().SetLocalScale({100, 100, 1});
  }
  auto* question = ui::Place("Question", t, {0.5f, 0.5f}, {0, 60}, {680, 140});
  eng::Text* asked = ui::AddLocalizedText(question, "quit_question", 64, eng::Color::White());
  ShrinkToFit(asked, kSmallestCaption);
  ui::AddOutline(asked);
  screen->gameObject()->SetActive(false);
  return screen->gameObject();
}

// A caption that never wraps or truncates, whatever the font's line height.
eng::Text* Title(eng::RectTransform* rt, int size) {
  eng::Text* text = ui::AddText(rt, "Fieldshot", size, {1, 0.82f, 0.25f, 1});
  text->fontStyle = eng::FontStyle::Bold;
  text->horizontalOverflow = eng::HorizontalWrap::Overflow;
  text->verticalOverflow = eng::VerticalWrap::Overflow;
  ui::AddOutline(text, size / 28.f);
  return text;
}

}  // namespace

void BuildMenuLayout(eng::GameObject& root) {
  eng::Transform* t = &root.transform();
  auto* menu = root.AddComponent<MenuController>();
  menu->self = &root;
  MenuController::Wiring w;
  w.intro = Tesk::Audio::SoundTable::Get("menu_intro");
  w.main_theme = Tesk::Audio::SoundTable::Get("menu_theme");

  Scenery(t);
  Character("Kicker", t, "skeletons/kicker.json", {-4.6f, kGroundY, 0}, "idle", false);
  Character("Buddy", t, "skeletons/buddy.json", {4.8f, kGroundY, 0}, "wave", true);
  auto* ball =
      ui::WorldSprite("Ball", t, "art/balls/ball_0_classic.svg",
                      {-3.6f, kGroundY + 0.17f * kCharacterScale, 0}, "Player", 5, kCharacterScale);
  (void)ball;

  ButtonController* play =
      ui::WorldButton("Play", t, B::Play, "play", {0, -0.4f, 0}, L::kUi, "UI", 0);
  play->gameObject()->AddComponent<ButtonPulsationAnimation>();
  float right = GetScreen::right(), top = GetScreen::top();
  ui::WorldRadioButton("Sound", t, B::Sounds, "sound_on", "sound_off",
                       {right - 1.1f, top - 1.1f, 0}, L::kUi, "UI", 0);

  auto* canvas = ui::OverlayCanvas("Menu Canvas", t, 0);
  eng::Transform* c = &canvas->transform();
  Title(ui::Place("Title", c, {0.5f, 1}, {0, -50}, {1400, 220}), 170);
  // The testers' hidden spot: the title's middle. Six quick taps open the hidden menu's gate.
  auto* hidden = ui::Place("HiddenInformation", c, {0.5f, 1}, {0, -50}, {500, 220});
  hidden->gameObject()->AddComponent<eng::Image>()->color = {0, 0, 0, 0};
  hidden->gameObject()->AddComponent<Tesk::HiddenInformation>();
  w.hidden_spot = hidden->gameObject();
  auto* play_label = ui::Place("Play label", c, {0.5f, 0.5f}, {0, -210}, {600, 100});
  ui::AddOutline(ui::AddLocalizedText(play_label, "play", 64, eng::Color::White()));
  // At the bottom right, clear of the control-mode caption at every aspect.
  auto* best = ui::Place("Best score", c, {1, 0}, {-50, 50}, {600, 110});
  w.best_score_text = ui::AddText(best, "", 56, eng::Color::White(), eng::TextAnchor::MiddleRight);
  ShrinkToFit(w.best_score_text, kSmallestCaption);
  ui::AddOutline(w.best_score_text);
  auto* name = ui::Place("Player name", c, {0, 1}, {60, -50}, {600, 80});
  w.player_name_text = ui::AddText(name, "", 52, eng::Color::White(), eng::TextAnchor::MiddleLeft);
  ui::AddOutline(w.player_name_text);
  w.tap_control_toggle = ControlModeToggle(c);
  w.language_controls = BuildLanguageControls(c);

  w.exit_screen = ExitScreen();
  menu->Bind(w);
}

void BuildSplashLayout(eng::GameObject& root) {
  auto* splash = root.AddComponent<SplashController>();
  splash->self = &root;
  auto* sky =
      ui::WorldSprite("Sky", &root.transform(), "art/sky/sky_gradient.svg", {-12, 5, 0}, "Sky", 0);
  sky->transform().SetLocalScale({24, 1, 1});
  auto* canvas = ui::OverlayCanvas("Splash Canvas", &root.transform(), 0);
  sky->color = kDaySky;
  Title(ui::Place("Title", &canvas->transform(), {0.5f, 0.5f}, {0, 0}, {1400, 260}), 200);
}

}  // namespace app
