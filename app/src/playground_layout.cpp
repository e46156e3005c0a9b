#include "app/playground_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/effects.h"
#include "app/game_scene.h"
#include "app/sky_layout.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_loader.h"
#include "game/gameplay/ball_controller.h"
#include "game/gameplay/ball_shadow.h"
#include "game/gameplay/bonus_ring.h"
#include "game/gameplay/camera_controller.h"
#include "game/gameplay/can_controller.h"
#include "game/gameplay/coin_controller.h"
#include "game/gameplay/kick_hint.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "game/gameplay/target_controller.h"
#include "game/gameplay/wall_marker.h"
#include "game/shell/button_controller.h"
#include "game/world/parallax_background.h"
#include "game/world/parallax_plane.h"
#include "playground_parts.h"

namespace app {

// The playground's tuning. The camera shows 10 world units high and 17.8 wide at 16:9; the
// ball rests 4 units from the left edge and targets stand between x = 1 and right - 1.5, so
// shots run 6 to 12.3 units, with boards up to 6 units above the ground.
struct PlaygroundTuning {
  // Drag mode: the longest drag counted is 45 % of the screen height, which fits inside the
  // 1-unit margins from a start near the top of the kick area, and gives 19 m/s: enough for
  // the farthest, highest board against the strongest wind, coming down on the can. The long
  // drag keeps it forgiving: about 17 px of drag (at 720 px high) per m/s.
  static constexpr float MaxDistance = 4.5f;       // world units
  static constexpr float BallMass = 3.0f;          // kg
  static constexpr float power = 12.67f;           // impulse (N s) per world unit of drag
  static constexpr float BallGravityScale = 1.0f;  // the preview assumes 1
  // Wind up to 5 N on the 3 kg ball: at most 1.7 m/s², which moves the needed drag on the
  // farthest targets by about one hit window; the preview leaves it out, the gauge shows it.
  static constexpr float MaxWindForce = 5.0f;
  // Tap control: one step of 3600 N on 3 kg gives 24 m/s flat and 17 m/s at 45 degrees, which
  // reaches the farthest high board and still comes down on the nearest one; a sweep of 45
  // degrees a second leaves releases windows of 0.1 to 0.15 s on low boards, 30 ms on the
  // nearest tallest one.
  static constexpr float PlayerForce = 3600.0f;
  static constexpr float GainSpeed = 45.0f;  // degrees per second
  // The can is light beside the ball: the hit's (15, 5) N step sends it off at 3 m/s.
  static constexpr float CanMass = 0.1f;
  static constexpr int BallsPerLevel = 3;
  static constexpr int CoinsForBall = 10;  // the first bonus ball; every 10 more after it
  static constexpr int TargetsPerBoss = 5;
  static constexpr float ReloadSeconds = 1.0f;  // seconds of the scroll to the next target
  // The ball template is scaled so its half width (0.3) lifts it exactly off the ground at
  // its spot (bottom + 1.7), where the character's stand (bottom + 1.4) is the ground.
  static constexpr float BallScale = 2.5f;
  static constexpr float CharacterScale = 1.5f;
  // Target parts at twice the art's size: a 1 m board, posts 1.2 to 6 m tall.
  static constexpr float TargetScale = 2.0f;
  // The can on the board at 2.25 times the art: 45 x 54 cm, a clear mark beside the 60 cm ball.
  static constexpr float CanScale = 2.25f;
};

namespace playground {
namespace {

using T = PlaygroundTuning;

constexpr const char* kSounds = "sounds/NonLanguage/";
// Where the scenery rows start, from the view's centre (world units): 4 units left of it, or
// further on screens wider than 16:9, so that the first picture of the narrowest plane (12
// units wide, centred on the start) still covers the left edge.
float RowStart(const PlaygroundParts& p) { return std::min(-4.f, p.left() + 5.5f); }

eng::AudioClipPtr Sound(const char* name) {
  return eng::AudioClips::Load(std::string(kSounds) + name + ".ogg");
}
std::vector<eng::AudioClipPtr> Sounds(std::initializer_list<const char*> names) {
  std::vector<eng::AudioClipPtr> out;
  for (const char* n : names) out.push_back(Sound(n));
  return out;
}

void EnsureSortingLayers() {
  if (eng::SortingLayers::NameToID("Player") >= 0 && eng::SortingLayers::NameToID("UI") >= 0)
    return;
  eng::SortingLayers::Set({"Sky", "Background", "Default", "Player", "Foreground", "UI"});
}

// One scenery plane: `tiles` copies of a 2000-unit picture side by side under a group that
// follows the reference point. Each tile object stands at its picture's centre, so the row
// wraps a tile only once it is wholly off the screen.
ParallaxPlane* Plane(const char* name, const char* file, eng::Transform* parent, float factor,
                     float base_y, float y_max_shift, float scale, int order) {
  auto* group = eng::GameObject::Create(name, parent);
  group->transform().SetLocalScale({scale, scale, 1});
  auto* plane = group->AddComponent<ParallaxPlane>();
  plane->parallaxFactor = factor;
  plane->y_max_shift = y_max_shift;
  plane->Offset = {0, base_y};
  plane->BackgroundGroup = group;
  plane->Sprites = {Art(std::string("parallax/") + file)};
  constexpr int kTiles = 4;  // covers a 21:9 screen at the smallest scale used
  for (int i = 0; i < kTiles; ++i) {
    auto* tile = eng::GameObject::Create("tile", &group->transform());
    auto* picture = WorldSprite("picture", std::string("parallax/") + file, &tile->transform(),
                                {-10, 0, 0}, "Background", order);
    plane->Tiles.push_back(tile);
    plane->TileRenderers.push_back(picture);
  }
  return plane;
}

void BuildScenery(PlaygroundParts& p) {
  auto* scenery = eng::GameObject::Create("Scenery", &p.root->transform());
  auto* background = scenery->AddComponent<ParallaxBackground>();
  // The planes are not the background's children: it moves them itself.
  background->offset = {RowStart(p), 0, 0};
  auto* planes = eng::GameObject::Create("Planes", &p.root->transform());
  const float g = p.ground_y;
  // Far planes lift by y_max_shift x (1 - factor): 0.6, 0.45 and 0.28 above their bases.
  auto* far = Plane("Far hills", "far_hills.svg", &planes->transform(), 0.15f, g, 0.7f, 0.6f, 0);
  auto* near =
      Plane("Near hills", "near_hills.svg", &planes->transform(), 0.35f, g - 0.25f, 0.7f, 0.7f, 1);
  auto* trees = Plane("Trees", "trees.svg", &planes->transform(), 0.6f, g - 0.28f, 0.7f, 0.8f, 2);
  // The field moves by the full scroll (factor 1, Offset.x 0): it carries the targets.
  auto* field = Plane("Field", "field.svg", &planes->transform(), 1, g, 0, 1, 3);
  for (auto& r : field->TileRenderers) r->set_sortingLayerName("Default");
  ParallaxBackground::Wiring planes_wiring;
  planes_wiring.camera = p.camera;
  planes_wiring.action_camera = p.camera->gameObject();
  planes_wiring.moving_planes = {far, near, trees, field};
  background->Bind(planes_wiring);
  p.field = field->gameObject();

  // The ground the ball and the cans land on stays in place under the scrolling field.
  auto* ground = eng::GameObject::Create("Ground", &p.root->transform());
  ground->set_tag("Ground");
  ground->transform().SetPosition({0, g - 1, 0});
  auto* ground_box = ground->AddComponent<eng::BoxCollider2D>();
  ground_box->set_size({400, 2});
  ground_box->set_material({.friction = 0.6f, .bounciness = 0.2f});

  p.camera->gameObject()->AddComponent<CameraController>()->Bind({.parallax = background});
}

// The kicker stands on the ground at the left; the anchor is what the frame animation of the
// character would move, kept as an invisible marker.
void BuildCharacter(PlaygroundParts& p) {
  auto* kicker = eng::GameObject::Create("Kicker", &p.root->transform());
  kicker->transform().SetPosition({p.left() + 1.5f, p.ground_y, 0});
  kicker->transform().SetLocalScale({T::CharacterScale, T::CharacterScale, 1});
  auto* skel = kicker->AddComponent<eng::SkeletonAnimation>();
  skel->SetSkeletonData(eng::LoadSkeletonData("skeletons/kicker.json"));
  skel->set_sortingLayerName("Default");
  skel->sortingOrder = 20;
  skel->state().defaultMix = 0.1f;
  p.player_wiring.skeleton = skel;
  p.player_wiring.player_anchor = eng::GameObject::Create("Player anchor", &p.root->transform());

  WorldSprite("Ball spot", "target/ball_spot.svg", &p.root->transform(),
              {p.left() + 4.0f, p.ground_y + 0.01f, 0}, "Default", 10, 1.5f);
}

// The kick area: the left part of the screen below the top row of the interface.
void BuildKickArea(PlaygroundParts& p) {
  auto* area = eng::GameObject::Create("Kick area", &p.root->transform());
  const float width = p.half_width * 0.9f, height = 2 * p.half_height - 1.8f;
  area->transform().SetPosition({p.left() + width / 2, p.bottom() + height / 2, 0});
  area->AddComponent<eng::BoxCollider2D>()->set_isTrigger(true);
  area->GetComponent<eng::BoxCollider2D>()->set_size({width, height});
  auto* kick = area->AddComponent<ButtonController>();
  kick->type = ButtonController::Button::Kick;
  // Every kick ends with a press of the area: it stays silent (the kick has its own sounds).
  kick->click_sound = eng::AudioClip::Empty("kick area");

  // The first-time hint: a hand pulling back from the ball.
  auto* hint = area->AddComponent<KickHint>();
  auto* hand = WorldSprite("Kick hint", "ui/kick_hint.svg", &p.root->transform(),
                           {p.left() + 4.0f, p.ground_y + 0.6f, 0}, "UI", 5, 0.012f);
  hand->gameObject()->SetActive(false);
  hint->Hand = hand->gameObject();
}

void BuildFlags(PlaygroundParts& p) {
  const eng::Vec3 at{p.left() + 7.0f, p.ground_y, 0};
  auto* red =
      WorldSprite("Red flag", "flags/flag_red_0.svg", &p.root->transform(), at, "Default", 8, 1.3f);
  AddFlagFlutter(red->gameObject(), FlagColour::Red);
  auto* blue = WorldSprite("Blue flag", "flags/flag_blue_0.svg", &p.root->transform(), at,
                           "Default", 8, 1.3f);
  AddFlagFlutter(blue->gameObject(), FlagColour::Blue);
  red->gameObject()->SetActive(false);
  blue->gameObject()->SetActive(false);
  p.player_wiring.red_flag = red->gameObject();
  p.player_wiring.blue_flag = blue->gameObject();
}

void RegisterTemplates() {
  eng::Templates::Register(kBallTemplate, [](eng::Transform* parent) {
    auto* ball = eng::GameObject::Create("Ball", parent);
    ball->set_tag("Ball");
    ball->transform().SetLocalScale({T::BallScale, T::BallScale, 1});
    auto* sprite = ball->AddComponent<eng::SpriteRenderer>();
    sprite->sprite = Art("balls/ball_0_classic.svg");
    sprite->set_sortingLayerName("Player");
    sprite->sortingOrder = 1;
    sprite->color.a = 0;  // the shot cycle fades it in
    auto* body = ball->AddComponent<eng::Rigidbody2D>();
    body->set_mass(T::BallMass);
    body->set_gravityScale(T::BallGravityScale);
    body->set_collisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
    body->set_isKinematic(true);
    auto* collider = ball->AddComponent<eng::CircleCollider2D>();
    collider->set_radius(0.11f);
    collider->set_material({.friction = 0.5f, .bounciness = 0.35f});
    auto* controller = ball->AddComponent<BallController>();
    controller->balls = eng::Sprites::LoadFolder("art/balls");
    auto* fire = eng::GameObject::Create("Fire", &ball->transform());
    fire->transform().SetLocalScale({1 / T::BallScale, 1 / T::BallScale, 1});
    AddBallFire(fire);
    return ball;
  });
  eng::Templates::Register(kShadowTemplate, [](eng::Transform* parent) {
    auto* shadow = eng::GameObject::Create("Ball shadow", parent);
    auto* sprite = shadow->AddComponent<eng::SpriteRenderer>();
    sprite->sprite = Art("target/shadow.svg");
    sprite->sortingOrder = 9;
    sprite->color = {1, 1, 1, 0.8f};
    shadow->transform().SetLocalScale({0.75f, 0.9f, 1});
    shadow->AddComponent<BallShadow>();
    return shadow;
  });
  eng::Templates::Register(kTargetTemplate, [](eng::Transform* parent) {
    auto* root = eng::GameObject::Create("Target", parent);
    root->transform().SetLocalScale({T::TargetScale, T::TargetScale, 1});
    auto* gates = root->AddComponent<TargetController>();
    WorldSprite("Stick", "target/stick.svg", &root->transform(), {}, "Default", 4);
    auto* shadow = WorldSprite("Shadow", "target/shadow.svg", &root->transform(), {}, "Default", 3);
    shadow->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* board =
        WorldSprite("Board", "target/board.svg", &root->transform(), {0, 2, 0}, "Default", 5);
    board->gameObject()->set_tag("Board");
    auto* board_box = board->gameObject()->AddComponent<eng::BoxCollider2D>();
    board_box->set_size({0.5f, 0.06f});
    // Standing on the board (TargetController lays it out again for each target).
    auto* can = WorldSprite("Banka", "cans/can_0_soda.svg", &board->transform(),
                            {0, 0.75f * 0.12f * T::CanScale, 0}, "Default", 6, T::CanScale);
    can->gameObject()->set_tag("Banka");
    auto* can_body = can->gameObject()->AddComponent<eng::Rigidbody2D>();
    can_body->set_mass(T::CanMass);
    can_body->set_isKinematic(true);
    auto* can_box = can->gameObject()->AddComponent<eng::BoxCollider2D>();
    can_box->set_size({0.1f, 0.12f});
    can_box->set_material({.friction = 0.5f, .bounciness = 0.1f});
    can->gameObject()->AddComponent<CanController>();
    auto* coin = WorldSprite("coin", "target/coin_0.svg", &root->transform(), {0, 2.4f, 0},
                             "Default", 6, 1.25f);
    AddCoinSpin(coin->gameObject());
    auto* coin_circle = coin->gameObject()->AddComponent<eng::CircleCollider2D>();
    coin_circle->set_radius(0.09f);
    coin_circle->set_isTrigger(true);
    coin->gameObject()->AddComponent<CoinController>();
    gates->Bind(
        {.can_collider = can_box, .board_collider = board_box, .coin_collider = coin_circle});
    return root;
  });
  eng::Templates::Register(kTrajectoryDotTemplate, [](eng::Transform* parent) {
    // The shooting logic scales the dot from 0.1 down to 0.05; the picture under it is drawn
    // at 1.6 times that, 18 px down to 9 px at 720 px high, so the arc reads against the sky.
    auto* dot = eng::GameObject::Create("Trajectory dot", parent);
    WorldSprite("Dot", "fx/trajectory_dot.svg", &dot->transform(), {}, "Player", 4, 1.6f);
    return dot;
  });
}

std::vector<CanSprite> CanLooks() {
  const char* const cans[] = {"0_soda", "1_tin", "2_paint", "3_energy", "4_orange", "0_soda"};
  std::vector<CanSprite> looks;  // the last look is never picked: the first one repeats there
  for (const char* c : cans)
    looks.push_back({Art(std::string("cans/can_") + c + ".svg"),
                     Art(std::string("cans/can_") + c + "_crushed.svg")});
  return looks;
}

void TunePlayer(PlaygroundParts& p) {
  PlayerController& pc = *p.player;
  PlayerController::Wiring& w = p.player_wiring;
  w.ball_template = kBallTemplate;
  w.shadow_template = kShadowTemplate;
  w.target_template = kTargetTemplate;
  w.trajectory_dot_template = kTrajectoryDotTemplate;
  w.field = p.field;
  pc.MaxDistance = T::MaxDistance;
  pc.power = T::power;
  pc.PlayerForce = T::PlayerForce;
  pc.GainSpeed = T::GainSpeed;
  pc.MaxWindForce = T::MaxWindForce;
  pc.BallsPerLevel = T::BallsPerLevel;
  pc.TargetsPerBoss = T::TargetsPerBoss;
  pc.ReloadSeconds = T::ReloadSeconds;
  w.can_looks = CanLooks();
  w.streak_texts = {"streak_great", "streak_awesome", "streak_on_fire", "fire_ball"};
  w.kick_sounds = Sounds({"kick1", "kick2", "kick3"});
  w.can_hit_sounds = Sounds({"can_hit1", "can_hit2"});
  w.coin_sounds = Sounds({"coin1", "coin2"});
  w.hit_cheer_sounds = Sounds({"cheer_hit"});
  w.miss_sounds = Sounds({"miss1", "miss2"});
  w.footsteps = Sound("footsteps");
  // The can's own source: a can-hit sound waits while it plays.
  auto* can_voice = eng::GameObject::Create("Can voice", &p.root->transform());
  auto* source = can_voice->AddComponent<eng::AudioSource>();
  source->set_clip(Sound("can_hit1"));
  w.can_source = source;

  w.trajectory_group = eng::GameObject::Create("Trajectory", &p.root->transform());

  // The explosion of a fire ball on a board.
  auto* boom = eng::GameObject::Create("Boom", &p.field->transform());
  w.boom = AddExplosion(boom);

  // Corner markers, flashed when an aim leaves the screen.
  struct Corner {
    const char* file;
    float x, y;
  };
  const Corner corners[] = {{"fx/corner_tl.svg", p.left(), p.top()},
                            {"fx/corner_tr.svg", p.right(), p.top()},
                            {"fx/corner_bl.svg", p.left(), p.bottom()},
                            {"fx/corner_br.svg", p.right(), p.bottom()}};
  for (const Corner& c : corners) {
    auto* r = WorldSprite("Corner", c.file, &p.root->transform(), {c.x, c.y, 0}, "UI", 0, 2);
    r->color.a = 0;
    w.corners.push_back(r);
  }
}

// Rings hang in the air on the field, on the second, fourth and seventh screens of a round
// (each hit scrolls one screen, 2 x the half width), high enough that only a lofted shot
// passes through. Walls at both edges clear cans left lying around.
void BuildRingsAndWalls(PlaygroundParts& p) {
  struct Ring {
    const char* colour;
    BonusRing::Type type;
    int screen;
    float x, height;
  };
  const Ring rings[] = {{"gold", BonusRing::Type::Gold, 1, -2.0f, 4.2f},
                        {"green", BonusRing::Type::Green, 3, -1.0f, 4.8f},
                        {"blue", BonusRing::Type::Blue, 4, -2.5f, 3.8f},
                        {"gold", BonusRing::Type::Gold, 6, -1.5f, 4.5f},
                        {"red", BonusRing::Type::Fire, 8, -2.0f, 4.0f}};
  for (const Ring& r : rings) {
    const float x = r.x + 2 * p.half_width * float(r.screen) - RowStart(p);  // in the field's row
    auto* ring = eng::GameObject::Create("Bonus ring", &p.field->transform());
    ring->transform().SetLocalPosition({x, r.height, 0});
    ring->transform().SetLocalScale({1.5f, 1.5f, 1});
    const std::string base = std::string("fx/ring_") + r.colour;
    WorldSprite("back", base + "_back.svg", &ring->transform(), {}, "Default", 12);
    WorldSprite("front", base + "_front.svg", &ring->transform(), {}, "Player", 3);
    auto* zone = ring->AddComponent<eng::BoxCollider2D>();
    zone->set_size({0.2f, 0.7f});
    zone->set_isTrigger(true);
    ring->AddComponent<BonusRing>()->type = r.type;
  }
  for (float x : {p.left() - 0.5f, p.right() + 0.5f}) {
    auto* wall = eng::GameObject::Create("Wall", &p.root->transform());
    wall->set_tag("Wall");
    wall->transform().SetPosition({x, 0, 0});
    auto* box = wall->AddComponent<eng::BoxCollider2D>();
    box->set_size({1, 4 * p.half_height});
    box->set_isTrigger(true);
    wall->AddComponent<WallMarker>();
  }
}

void BuildSky(PlaygroundParts& p) {
  SkyLayoutSettings sky;
  sky.camera = p.camera;
  sky.horizon_y = -1.5f;
  BuildSkyLayout(*p.root, sky);
}

}  // namespace

const eng::Sprite* Art(const std::string& path) { return eng::Sprites::Load("art/" + path); }

eng::SpriteRenderer* WorldSprite(const char* name, const std::string& path, eng::Transform* parent,
                                 eng::Vec3 at, const char* layer, int order, float scale) {
  auto* go = eng::GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  if (scale != 1) go->transform().SetLocalScale({scale, scale, 1});
  auto* r = go->AddComponent<eng::SpriteRenderer>();
  r->sprite = Art(path);
  r->set_sortingLayerName(layer);
  r->sortingOrder = order;
  return r;
}

}  // namespace playground

void BuildPlaygroundLayout(eng::GameObject& root, eng::Camera* main_camera) {
  using namespace playground;
  eng::Camera* camera = main_camera ? main_camera : eng::Camera::main();
  if (!camera) return;
  EnsureSortingLayers();

  PlaygroundParts p;
  p.root = &root;
  p.camera = camera;
  p.half_height = camera->orthographicSize;
  p.half_width = camera->orthographicSize * camera->aspect();
  // The character's stand (bottom + 1.4) plus the shooting logic's offset (0.3).
  p.ground_y = p.bottom() + 1.7f;

  auto* logic = eng::GameObject::Create("Playground", &root.transform());
  p.playground = logic->AddComponent<PlaygroundController>();
  p.playground->self = &root;
  p.playground->CoinsForBall = T::CoinsForBall;
  p.playground->CoinsForBallStep = T::CoinsForBall;
  p.playground_wiring.background_music = Sound("playground");
  p.playground_wiring.coin_shower = Sound("coin_shower");
  p.playground_wiring.win_sounds = Sounds({"win1", "win2"});
  p.playground_wiring.whistles = Sounds({"whistle1", "whistle2"});
  p.playground_wiring.win_screen_sound = Sound("win_sting");
  p.player = logic->AddComponent<PlayerController>();

  BuildSky(p);
  RegisterTemplates();
  BuildScenery(p);
  BuildCharacter(p);
  BuildKickArea(p);
  BuildFlags(p);
  TunePlayer(p);
  BuildRingsAndWalls(p);
  BuildHud(p);
  BuildPanels(p);
  p.player->Bind(p.player_wiring);
  p.playground->Bind(p.playground_wiring);
}

}  // namespace app
