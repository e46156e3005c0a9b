#include "app/skeleton_demo.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_loader.h"

namespace app {
namespace {

// Where the run-up leaves the character, and where the ball's centre is then from its root.
constexpr float kRunUp = 0.9f;
constexpr eng::Vec3 kBallSpot{kRunUp + 0.24f, 0.12f, 0};
constexpr float kKickTime = 0.25f;  // the "kick" event of "shot"
constexpr eng::Vec2 kBallVelocity{5.0f, 3.0f};
constexpr float kBallFlight = 0.5f;  // seconds shown after the kick
constexpr float kGravity = 9.81f;

// One step of a character's programme: an animation for a while, moving along x meanwhile.
struct Step {
  const char* animation;
  bool loop;
  float seconds;
  float move = 0;     // world units over the step
  bool ball = false;  // the ball is on its spot (or flying off, after the kick)
};

// Plays its object's skeleton through the steps in turn, again and again. The kicker's also
// places the ball (its sibling named "ball") for the steps that show it.
class Programme : public eng::Component {
 public:
  std::vector<Step> steps;
  bool kicks = false;

 protected:
  void Start() override { Begin(0); }

  void Update() override {
    auto* skel = GetComponent<eng::SkeletonAnimation>();
    if (!skel || steps.empty()) return;
    float dt = eng::Time::deltaTime();
    const Step& step = steps[index_];
    elapsed_ += dt;
    transform().Translate({step.move / step.seconds * dt, 0, 0});
    if (kicks) PlaceBall(*skel, step);
    if (elapsed_ >= step.seconds) Begin((index_ + 1) % steps.size());
  }

 private:
  void Begin(size_t index) {
    index_ = index;
    elapsed_ = 0;
    if (auto* skel = GetComponent<eng::SkeletonAnimation>())
      skel->state().SetAnimation(0, steps[index].animation, steps[index].loop);
  }

  void PlaceBall(eng::SkeletonAnimation& skel, const Step& step) {
    eng::Transform* ball = transform().parent() ? transform().parent()->Find("ball") : nullptr;
    if (!ball) return;
    const eng::TrackEntry* now = skel.state().GetCurrent(0);
    float t = 0;
    if (now && now->name() == "shot" && now->animationTime() >= kKickTime)
      t = now->trackTime() - kKickTime;
    ball->SetLocalPosition(
        kBallSpot + eng::Vec3(kBallVelocity.x * t, kBallVelocity.y * t - kGravity * t * t / 2, 0));
    ball->gameObject()->SetActive(step.ball && t < kBallFlight);
  }

  size_t index_ = 0;
  float elapsed_ = 0;
};

eng::SkeletonAnimation* Character(const char* name, const std::string& file, eng::Vec3 at,
                                  int order, eng::Transform* parent) {
  auto* go = eng::GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  auto* skel = go->AddComponent<eng::SkeletonAnimation>();
  skel->SetSkeletonData(eng::LoadSkeletonData(file));
  skel->sortingOrder = order;
  skel->state().defaultMix = 0.1f;
  return skel;
}

}  // namespace

eng::Transform* BuildSkeletonDemo(eng::Transform* parent) {
  auto* group = eng::GameObject::Create("Skeleton demo", parent);

  auto* ball = eng::GameObject::Create("ball", &group->transform());
  ball->transform().SetLocalPosition(kBallSpot);
  auto* ball_sprite = ball->AddComponent<eng::SpriteRenderer>();
  ball_sprite->sprite = eng::Sprites::Load("art/balls/ball_0_classic.svg");
  ball_sprite->sortingOrder = 12;

  auto* kicker = Character("kicker", "skeletons/kicker.json", {0, 0, 0}, 10, &group->transform());
  auto* kicks = kicker->gameObject()->AddComponent<Programme>();
  kicks->kicks = true;
  kicks->steps = {{"idle", true, 2.4f, 0, true},
                  {"run", true, 0.75f, kRunUp, true},
                  {"shot", false, 0.8f, 0, true},
                  {"idle", true, 1.2f},
                  {"going_back", true, 1.4f, -kRunUp}};

  // The buddy cheers from the kick (2.4 + 0.75 + 0.25 s in) on the kicker's 6.55 s cycle.
  auto* buddy = Character("buddy", "skeletons/buddy.json", {-1.1f, 0, 0}, 9, &group->transform());
  buddy->gameObject()->AddComponent<Programme>()->steps = {
      {"idle", true, 3.4f}, {"cheer", true, 2.1f}, {"wave", true, 1.05f}};
  return &group->transform();
}

}  // namespace app
