#include "game/bot/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <random>
#include <string>

#include "aim.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "game/gameplay/target_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/get_screen.h"
#include "game/shell/menu_controller.h"
#include "game/shell/shell_dump.h"
#include "resident_memory.h"
#include "round_limit.h"

namespace bot {
namespace {

// A person's pauses: before pressing a button that just appeared, before a shot, and at the
// win screen while it drops in and counts.
constexpr float kButtonPause = 0.4f, kShotPause = 0.3f, kWinScreenPause = 2.0f;  // seconds
constexpr int kDragMoves = 6;           // move events between touch-down and release
constexpr float kKickDelay = 0.1f;      // seconds from the kick until the wind pushes
constexpr float kRunUp = 0.75f;         // seconds of the character's run-up
constexpr float kScreenMargin = 1.25f;  // world units: inside the 1-unit aim margin
constexpr int kCanceledAimFrames = 10;  // a release not followed by a kick this soon
// World units above the can's middle: the ball comes down onto the can's upper half, clear of
// the board's edge in front of it.
constexpr float kAimAbove = 0.05f;

struct Point {
  float x = 0, y = 0;  // screen pixels, origin top left
};

// A touch on its way: down, moves, up, one event a frame.
struct Gesture {
  Point points[kDragMoves + 2];
  int count = 0, next = 0;
  int hold = 0;  // frames to wait before the release
  bool active() const { return next < count; }
};

enum class Situation { None, Menu, Shot, WinScreen, RateMe, Busy };
enum class ShotState { Idle, Released, Flying };

Point ToPixels(eng::Vec2 world) {
  eng::Camera* camera = eng::Camera::main();
  eng::Vec2 p = camera ? camera->WorldToScreenPoint({world.x, world.y, 0}).xy() : world;
  return {p.x, float(eng::Screen::height()) - p.y};
}

eng::Vec2 ToWorld(Point p) {
  eng::Camera* camera = eng::Camera::main();
  eng::Vec2 screen{p.x, float(eng::Screen::height()) - p.y};
  return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
}

// The centre of the first touch target that `pick` accepts, from the dump's list.
template <typename Pick>
bool FindTarget(Point* out, Pick pick) {
  const float w = float(eng::Screen::width()), h = float(eng::Screen::height());
  bool found = false;
  float best_y = -1;
  for (const nlohmann::json& t : TouchTargetsDump()) {
    const nlohmann::json& r = t.value("rect", nlohmann::json());
    if (!r.is_array() || r.size() != 4) continue;
    Point c{r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
    if (c.x < 0 || c.y < 0 || c.x > w || c.y > h || !pick(t)) continue;
    // Of two alike, the lower one: the win screen's buttons sit below the top strip's.
    if (c.y > best_y) {
      *out = c;
      best_y = c.y;
      found = true;
    }
  }
  return found;
}

bool FindButton(Point* out, const char* type) {
  return FindTarget(out, [type](const nlohmann::json& t) { return t.value("type", "") == type; });
}

bool FindNamed(Point* out, const char* name) {
  return FindTarget(out, [name](const nlohmann::json& t) { return t.value("name", "") == name; });
}

// Where a moving target's can will be `frames` frames from now: the target's own motion,
// stepped as it steps it.
eng::Vec2 PredictCan(const TargetController& target, eng::Vec2 can, int frames) {
  if (!target.MovingTarget || !target.Board) return can;
  const float dt = eng::Time::deltaTime() > 0 ? eng::Time::deltaTime() : 0.02f;
  const float f = std::min(dt, 1.f);
  float scale = target.CurrentScale;
  int sign = target.ScaleDirection;
  const float board_now = target.Board->transform().localPosition().y;
  float board = board_now;
  for (int i = 0; i < frames; ++i) {
    scale += target.MovingSpeed * dt * float(sign);
    board += (target.BoardY(scale) - board) * f;
    if (scale < target.BottomScale) sign = 1;
    if (scale > target.TopScale) sign = -1;
  }
  eng::Transform* parent = target.Board->transform().parent();
  eng::Vec3 shift{0, board - board_now, 0};
  if (parent) shift = parent->TransformVector(shift);
  return can + shift.xy();
}

class Bot final : public eng::EngineSystem {
 public:
  explicit Bot(const BotOptions& options)
      : error_(options.error), positive_star_(options.positive_star) {
    const auto& engine = eng::Engine::options();
    random_.seed(engine.seed_set ? engine.seed ^ 0x9e3779b97f4a7c15ull : std::random_device()());
  }

  BotStats stats;

  void FrameEnd() override {
    Observe();
    if (gesture_.active()) {
      Continue();
      return;
    }
    Decide();
  }

 private:
  // Shot bookkeeping and finished rounds.
  void Observe() {
    if (PlaygroundController::RoundsFinished() != stats.rounds) {
      stats.rounds = PlaygroundController::RoundsFinished();
      eng::log::Info("bot: round " + std::to_string(stats.rounds) + " finished, " +
                     std::to_string(stats.hits) + " hits of " + std::to_string(stats.shots) +
                     " shots, resident memory " + std::to_string(ResidentKilobytes()) + " kB");
    }
    auto* pc = PlayerController::Instance();
    auto* pg = PlaygroundController::Instance();
    if (shot_ == ShotState::Idle) return;
    if (!pc || !pg || !InPlayground()) {
      shot_ = ShotState::Idle;
      return;
    }
    if (shot_ == ShotState::Released) {
      if (!pc->Initialized) {
        shot_ = ShotState::Flying;
        hit_ = false;
        ++stats.shots;
      } else if (eng::Time::frameCount() - released_frame_ > kCanceledAimFrames) {
        shot_ = ShotState::Idle;  // the aim was cancelled: no kick
      }
      return;
    }
    hit_ = hit_ || pc->CanHit;
    if (pc->Initialized || pg->WinScreenShown() || pg->RateMeShown()) {
      if (hit_) ++stats.hits;
      shot_ = ShotState::Idle;
    }
  }

  static bool InPlayground() {
    auto* gm = GameManager::Instance();
    return gm && gm->currentLayout == Scenes::Playground;
  }

  Situation Look() const {
    auto* gm = GameManager::Instance();
    if (!gm || gm->loading) return Situation::Busy;
    if (gm->currentLayout == Scenes::Menu)
      return MenuController::Instance() && MenuController::Instance()->IsExitScreenShown()
                 ? Situation::Busy
                 : Situation::Menu;
    if (gm->currentLayout != Scenes::Playground) return Situation::Busy;
    auto* pg = PlaygroundController::Instance();
    auto* pc = PlayerController::Instance();
    if (!pg || !pc || gm->paused || pg->PausePressed) return Situation::Busy;
    if (pg->RateMeShown()) return Situation::RateMe;
    if (pg->WinScreenShown()) return Situation::WinScreen;
    if (shot_ == ShotState::Idle && pc->Initialized && !pc->Touched && !pc->EnableKick &&
        !pc->Kicked && pc->CurrentBallBody && pc->CurrentTargetController)
      return Situation::Shot;
    return Situation::Busy;
  }

  void Decide() {
    const Situation now = Look();
    const float t = eng::Time::unscaledTime();
    if (now != situation_) {
      situation_ = now;
      since_ = t;
    }
    if (!InPlayground()) kick_found_ = false;
    if (now != Situation::RateMe && now != Situation::None) star_chosen_ = false;
    const float waited = t - since_;
    Point at;
    switch (now) {
      case Situation::Menu:
        if (waited >= kButtonPause && FindButton(&at, "Play")) Tap(at);
        break;
      case Situation::RateMe:
        // A positive star closes the panel by itself; a negative one waits for close.
        if (waited < kButtonPause) break;
        if (!star_chosen_) {
          star_chosen_ = FindNamed(&at, positive_star_ ? "Star5" : "Star1");
          if (star_chosen_) Tap(at);
        } else if (!positive_star_ && FindNamed(&at, "Close")) {
          Tap(at);
        }
        break;
      case Situation::WinScreen:
        if (waited >= kWinScreenPause && FindButton(&at, "Restart")) Tap(at);
        break;
      case Situation::Shot:
        if (waited >= kShotPause) Shoot();
        break;
      case Situation::None:
      case Situation::Busy:
        break;
    }
  }

  void Tap(Point at) {
    gesture_ = {};
    gesture_.points[0] = gesture_.points[1] = at;
    gesture_.count = 2;
    gesture_.hold = 2;
    Continue();
    situation_ = Situation::None;  // the press changes what is on screen; look afresh
  }

  void Continue() {
    Gesture& g = gesture_;
    const Point p = g.points[g.next];
    if (g.next == 0) {
      eng::Input::PushDown(0, p.x, p.y);
    } else if (g.next + 1 < g.count) {
      eng::Input::PushMove(0, p.x, p.y);
    } else {
      if (g.hold-- > 0) return;
      eng::Input::PushUp(0, p.x, p.y);
    }
    ++g.next;
  }

  float Normal() {
    // Box-Muller on the bot's own generator, the same on every standard library.
    const double u1 = (double(random_() >> 11) + 1) * 0x1.0p-53;
    const double u2 = double(random_() >> 11) * 0x1.0p-53;
    return float(std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2));
  }

  // The drag for this shot, from the ball's spot to where the can will be.
  eng::Vec2 AimDrag(const PlayerController& pc) {
    const TargetController& target = *pc.CurrentTargetController;
    eng::Vec2 can = target.CanCollider ? target.CanCollider->bounds().center()
                    : target.Can       ? target.Can->transform().position().xy()
                                       : pc.GetCurrentTargetPos().xy();
    const float step = eng::Time::fixedDeltaTime();
    const float frame = eng::Time::deltaTime() > 0 ? eng::Time::deltaTime() : step;
    AimInput in;
    in.from = pc.BallPosition.xy();
    in.to = can + eng::Vec2{0, kAimAbove};
    in.wind = pc.WindForce;
    // The delayed call that lets the wind on runs in the frame after its time is up.
    in.wind_delay_steps = int(std::lround(kKickDelay / step)) + 1;
    in.mass = pc.CurrentBallBody->mass();
    in.power = pc.power;
    in.max_drag = pc.MaxDistance;
    in.step = step;
    in.gravity = eng::Physics2D::gravity().y * pc.CurrentBallBody->gravityScale();
    Aim aim = AimAt(in);
    // A moving can: aim where it will be at the kick plus the flight, twice to settle.
    for (int i = 0; i < 2 && target.MovingTarget; ++i) {
      const int frames = kDragMoves + 2 + int(std::lround((kRunUp + aim.steps * step) / frame));
      in.to = PredictCan(target, can, frames) + eng::Vec2{0, kAimAbove};
      aim = AimAt(in);
    }
    const float spread = float(error_) * aim.drag.Length();
    const float ex = Normal() * spread, ey = Normal() * spread;
    return aim.drag + eng::Vec2{ex, ey};
  }

  void Shoot() {
    auto* pc = PlayerController::Instance();
    if (!pc) return;
    if (!kick_found_) {
      if (!FindButton(&kick_, "Kick")) return;
      kick_found_ = true;
    }
    const eng::Vec2 drag = AimDrag(*pc);
    // Touch down in the kick area's upper right, so the pull back and down stays on screen.
    eng::Vec2 start = ToWorld(kick_);
    eng::Vec2 end = start - drag;
    const float left = GetScreen::left() + kScreenMargin,
                right = GetScreen::right() - kScreenMargin;
    const float bottom = GetScreen::bottom() + kScreenMargin,
                top = GetScreen::top() - kScreenMargin;
    eng::Vec2 shift{std::max(0.f, left - end.x) - std::max(0.f, end.x - right),
                    std::max(0.f, bottom - end.y) - std::max(0.f, end.y - top)};
    start = start + shift;
    end = end + shift;
    gesture_ = {};
    gesture_.count = kDragMoves + 2;
    for (int i = 0; i < gesture_.count - 1; ++i)
      gesture_.points[i] = ToPixels(start + (end - start) * (float(i) / float(kDragMoves)));
    gesture_.points[gesture_.count - 1] = ToPixels(end);
    Continue();
    shot_ = ShotState::Released;
    released_frame_ = eng::Time::frameCount() + gesture_.count;
    situation_ = Situation::None;
  }

  double error_;
  bool positive_star_;
  bool star_chosen_ = false;  // at the rate-me panel now showing
  std::mt19937_64 random_;
  Gesture gesture_;
  Situation situation_ = Situation::None;
  float since_ = 0;
  ShotState shot_ = ShotState::Idle;
  int64_t released_frame_ = 0;
  bool hit_ = false;
  Point kick_;
  bool kick_found_ = false;
};

// The bot of this engine run, if it plays.
struct State {
  std::unique_ptr<Bot> bot;
  BotStats no_stats;
};
State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

void StartBot(const BotOptions& options) {
  if (options.enabled && !S().bot) {
    S().bot = std::make_unique<Bot>(options);
    eng::Engine::AddSystem(S().bot.get());
    const double error = options.error;
    eng::Engine::AddDumpSection("bot", [error] {
      const BotStats& s = Stats();
      return nlohmann::json{
          {"shots", s.shots}, {"hits", s.hits}, {"rounds", s.rounds}, {"error", error}};
    });
  }
  if (options.rounds > 0) LimitRounds(options.rounds);
}

const BotStats& Stats() { return S().bot ? S().bot->stats : S().no_stats; }

}  // namespace bot
