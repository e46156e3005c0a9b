#include "demo_scene.h"

#include "app/effects.h"
#include "app/skeleton_demo.h"
#include "app/ui_demo.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/light2d.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace app {
namespace {

// World art is drawn at 100 units a metre.
eng::SpriteRenderer* Sprite(const char* name, const std::string& path, eng::Vec3 at,
                            const char* layer, int order = 0, eng::Transform* parent = nullptr) {
  auto* go = eng::GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  auto* r = go->AddComponent<eng::SpriteRenderer>();
  r->sprite = eng::Sprites::Load("art/" + path);
  r->set_sortingLayerName(layer);
  r->sortingOrder = order;
  return r;
}

// A scenery plane repeated across the field.
void Plane(const char* name, const char* file, float base_y, int order, float scale) {
  auto* r = Sprite(name, std::string("parallax/") + file, {-20, base_y, 0}, "Background", order);
  r->drawMode = eng::SpriteDrawMode::Tiled;
  r->tiledWidth = 60 / scale;
  r->transform().SetLocalScale({scale, scale, 1});
}

void Faller(const std::string& path, eng::Vec3 at, float radius, bool round) {
  auto* r = Sprite("faller", path, at, "Default", 5);
  auto* go = r->gameObject();
  auto* body = go->AddComponent<eng::Rigidbody2D>();
  body->set_angularVelocity(round ? 120.f : -45.f);
  if (round) {
    go->AddComponent<eng::CircleCollider2D>()->set_radius(radius);
  } else {
    go->AddComponent<eng::BoxCollider2D>()->set_size({0.10f, 0.12f});
  }
}

// The camera tours the demonstrations, a few seconds each: the field, the effects, then the
// interface canvas over the field. A touch holds the current stop for a while, so the canvas
// can be tried out.
class CameraTour final : public eng::Component {
 public:
  eng::Vec3 field, effects;
  float field_size = 3.2f, effects_size = 3.6f;
  float seconds_each = 4, hold_after_touch = 15;
  eng::Handle<eng::GameObject> canvas;

 protected:
  void Update() override {
    if (eng::Input::touchCount() > 0) held_until_ = eng::Time::time() + hold_after_touch;
    if (eng::Time::time() >= held_until_) tour_time_ += eng::Time::deltaTime();
    int stop = int(tour_time_ / seconds_each) % 3;
    transform().SetPosition(stop == 1 ? effects : field);
    GetComponent<eng::Camera>()->orthographicSize = stop == 1 ? effects_size : field_size;
    if (canvas) canvas->SetActive(stop == 2);
  }

 private:
  float tour_time_ = 0, held_until_ = 0;
};

}  // namespace

void BuildDemoScene(eng::Scene&) {
  eng::SortingLayers::Set({"Sky", "Background", "Default", "Foreground"});

  auto* cam_go = eng::GameObject::Create("Main Camera");
  cam_go->set_tag("MainCamera");
  cam_go->transform().SetPosition({3.2f, 2.6f, -10});
  auto* cam = cam_go->AddComponent<eng::Camera>();
  cam->orthographicSize = 3.2f;
  cam->backgroundColor = {0.62f, 0.85f, 1.f, 1.f};
  auto* tour = cam_go->AddComponent<CameraTour>();
  tour->field = cam_go->transform().position();
  tour->effects = {80, 3.3f, -10};

  auto* sun = eng::GameObject::Create("Sun Light")->AddComponent<eng::Light2D>();
  sun->color = {1.f, 0.97f, 0.9f, 1.f};
  sun->SetTargetSortingLayers({"Background", "Default"});

  Sprite("sun", "sky/sun.svg", {7.6f, 4.8f, 0}, "Sky", 1)->transform().SetLocalScale({0.6f, 0.6f, 1});
  auto* drifting = Sprite("cloud", "sky/cloud_1.svg", {0.8f, 5.0f, 0}, "Sky", 2);
  drifting->transform().SetLocalScale({0.6f, 0.6f, 1});
  Sprite("cloud", "sky/cloud_3.svg", {4.6f, 5.3f, 0}, "Sky", 2)->transform().SetLocalScale({0.5f, 0.5f, 1});

  Plane("far hills", "far_hills.svg", 0.6f, 0, 0.6f);
  Plane("near hills", "near_hills.svg", 0.2f, 1, 0.7f);
  Plane("trees", "trees.svg", 0.f, 2, 0.8f);
  Plane("field", "field.svg", 0.f, 3, 1);
  Plane("ground", "ground.svg", -2.f, 4, 1);

  // The ground the bodies land on: its top is the grass surface.
  auto* ground = eng::GameObject::Create("Ground collider");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider2D>()->set_size({200, 1});

  // The player's side: the characters cycling their animations (the kicker runs up, kicks
  // his own ball and walks back), and a ball resting on its spot further on.
  BuildSkeletonDemo(nullptr)->SetPosition({-0.4f, 0, 0});
  Sprite("ball spot", "target/ball_spot.svg", {2.2f, 0.01f, 0}, "Default", 1);
  auto* ball = Sprite("ball", "balls/ball_0_classic.svg", {2.2f, 0.11f, 0}, "Default", 12);
  Sprite("shadow", "target/shadow.svg", {2.2f, 0.0f, 0}, "Default", 0)->transform().SetLocalScale({0.3f, 0.3f, 1});

  // The target: a post with a board, the can on the board and the coin above it.
  auto* target = eng::GameObject::Create("Target");
  target->transform().SetPosition({5.5f, 0, 0});
  auto* stick = Sprite("stick", "target/stick.svg", {0, 0, 0}, "Default", 3, &target->transform());
  stick->transform().SetLocalScale({1, 0.8f, 1});
  Sprite("board", "target/board.svg", {0, 1.6f, 0}, "Default", 4, &target->transform());
  Sprite("can", "cans/can_0_soda.svg", {0, 1.69f, 0}, "Default", 5, &target->transform());
  auto* coin = Sprite("coin", "target/coin_0.svg", {0, 2.0f, 0}, "Default", 5, &target->transform());
  AddCoinSpin(coin->gameObject());
  Sprite("shadow", "target/shadow.svg", {0, 0, 0}, "Default", 0, &target->transform())
      ->transform().SetLocalScale({0.5f, 0.5f, 1});

  // A few bodies falling under gravity onto the field.
  Faller("balls/ball_1_beach.svg", {2.4f, 3.0f, 0}, 0.11f, true);
  Faller("balls/ball_3_basket.svg", {2.9f, 3.6f, 0}, 0.11f, true);
  Faller("balls/ball_5_star.svg", {3.5f, 2.7f, 0}, 0.11f, true);
  Faller("cans/can_1_tin.svg", {3.1f, 4.2f, 0}, 0, false);
  Faller("cans/can_3_energy.svg", {4.0f, 3.4f, 0}, 0, false);

  // A few tweens: the coin bobs, the ball breathes, a cloud drifts.
  eng::Tweens::MoveY(coin->transform(), 2.15f, 0.8f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
  eng::Tweens::Scale(ball->transform(), 1.15f, 0.5f).SetEase(eng::Ease::OutBack).SetLoops(-1, eng::LoopType::Yoyo);
  eng::Tweens::MoveX(drifting->transform(), 2.4f, 6).SetEase(eng::Ease::InOutQuad).SetLoops(-1, eng::LoopType::Yoyo);

  // A canvas over everything: texts in several scripts, a button, a toggle, a list, a field.
  auto* canvas = eng::GameObject::Create("UI demo");
  BuildUiDemo(&canvas->transform());
  canvas->SetActive(false);
  tour->canvas = canvas;

  // Every particle effect and animated sprite, beside the field.
  auto* effects = BuildEffectsDemo(nullptr);
  effects->SetPosition({80, 3.3f, 0});
}

}  // namespace app
