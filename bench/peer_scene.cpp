// The peer scene: 300 rotated sprites, each turned and tinted anew every frame, over a ball
// kicked at a can standing on a board atop a post, inside the ground, two walls and a ceiling;
// 1280x720 at 50 pixels a metre, one 0.02 s physics step a frame. Each renderer runs in fresh
// processes of this program, which give: start, from the spawn to the end of the first frame's
// present and sync (median of 5 processes); the frame's mean and 99th percentile over 600
// frames after that first one (update, physics, drawing, present, sync); the process's peak
// resident memory after them.
//
// The floor, in the same process on the same renderer, one frame after each of the engine's:
// the same quads (vertices, colours, texture) worked out before its timer starts and sent in
// one SDL_RenderGeometry call per texture (one for the whole frame: the art shares a page),
// then the same present and sync. The sync is glFinish on a GL renderer, so that queued GPU
// work counts in the frame that queued it, and a one-pixel read on any other.
// Target: the engine's frame mean at most 1.1 times its floor's, on each renderer.
//
// bench_peer_scene [--renderer software|gpu]: both renderers unless one is named.
#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_engine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSprites = 300, kWidth = 1280, kHeight = 720, kFrames = 600;
constexpr float kPixelsPerMetre = 50;
constexpr float kViewWidth = kWidth / kPixelsPerMetre, kViewHeight = kHeight / kPixelsPerMetre;
constexpr double kTarget = 1.1;
constexpr int kStartRuns = 5;  // fresh processes timed for the start figure, the measured one too

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// --- The scene. ------------------------------------------------------------------------------

// A white disc with a dark stripe across it, `pixels` wide: the tint gives it its colour, the
// stripe shows its turn.
std::string Disc(int pixels) {
  const float r = float(pixels) / 2, stripe = float(pixels) * 0.1875f;
  char svg[400];
  std::snprintf(svg, sizeof svg,
                "<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d'>"
                "<circle cx='%g' cy='%g' r='%g' fill='#fff'/>"
                "<rect x='%g' y='%g' width='%g' height='%g' fill='#202020'/></svg>",
                pixels, pixels, r, r, r - 0.5f, r * 0.0625f, r - stripe / 2, r * 1.875f, stripe);
  return svg;
}

std::string Box(int w, int h) {
  char svg[200];
  std::snprintf(svg, sizeof svg,
                "<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d'>"
                "<rect width='%d' height='%d' fill='#fff'/></svg>",
                w, h, w, h);
  return svg;
}

const eng::Sprite* Art(const std::string& svg) {
  eng::SpriteOptions options;
  options.pixelsPerUnit = kPixelsPerMetre;  // drawn one to one
  options.pivotFromSvgOrigin = false;
  return eng::Sprites::FromMemory("peer", svg, options);
}

// Turns its sprite at its own speed and moves its tint round the colour wheel.
class Spinner final : public eng::Component {
 public:
  eng::SpriteRenderer* sprite = nullptr;
  float start_degrees = 0, degrees_per_second = 0, hue = 0;

 protected:
  void Update() override {
    const float t = eng::Time::time(), h = hue + 2 * t;
    transform().SetRotation(start_degrees + degrees_per_second * t);
    sprite->color = {0.6f + 0.4f * std::sin(h), 0.6f + 0.4f * std::sin(h + 2.1f),
                     0.6f + 0.4f * std::sin(h + 4.2f), 0.85f};
  }
};

// Counts the ball's contacts with the can.
class CanHits final : public eng::Component {
 public:
  eng::GameObject* ball = nullptr;
  int count = 0;
  void OnCollisionEnter2D(const eng::Collision2D& c) override { count += c.gameObject == ball; }
};

struct PeerScene {
  eng::Camera* camera = nullptr;
  std::vector<const eng::SpriteRenderer*> drawn;  // in the engine's draw order
  CanHits* hits = nullptr;

  // A body drawn by a sprite of its own size; static without `kilograms`.
  eng::GameObject* Body(const char* name, eng::Vec2 centre, eng::Vec2 size, eng::Color tint,
                        float kilograms = 0, bool round = false) {
    auto* go = eng::GameObject::Create(name);
    go->transform().SetPosition(centre);
    auto* sprite = go->AddComponent<eng::SpriteRenderer>();
    const int w = int(std::lround(size.x * kPixelsPerMetre)),
              h = int(std::lround(size.y * kPixelsPerMetre));
    sprite->sprite = Art(round ? Disc(w) : Box(w, h));
    sprite->color = tint;
    sprite->sortingOrder = 1;  // over the 300
    drawn.push_back(sprite);
    if (round)
      go->AddComponent<eng::CircleCollider2D>()->set_radius(size.x / 2);
    else
      go->AddComponent<eng::BoxCollider2D>()->set_size(size);
    if (kilograms > 0) {
      auto* body = go->AddComponent<eng::Rigidbody2D>();
      body->set_mass(kilograms);
      body->set_collisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
    }
    return go;
  }

  void Build() {
    auto* cam = eng::GameObject::Create("Main Camera");
    camera = cam->AddComponent<eng::Camera>();
    camera->transform().SetPosition({kViewWidth / 2, kViewHeight / 2, -10});
    camera->orthographicSize = kViewHeight / 2;
    camera->backgroundColor = {0.1f, 0.12f, 0.2f, 1};

    const eng::Sprite* disc = Art(Disc(64));
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) {
      return lo + (hi - lo) * float(random() % 10000) / 9999.f;
    };
    for (int i = 0; i < kSprites; ++i) {
      auto* go = eng::GameObject::Create("Sprite");
      // Wholly on the screen at any turn: nothing is cut at the edges.
      go->transform().SetPosition({uniform(1, kViewWidth - 1), uniform(1, kViewHeight - 1), 0});
      auto* sprite = go->AddComponent<eng::SpriteRenderer>();
      sprite->sprite = disc;
      drawn.push_back(sprite);
      auto* spin = go->AddComponent<Spinner>();
      spin->sprite = sprite;
      spin->start_degrees = uniform(0, 360);
      spin->degrees_per_second = uniform(-180, 180);
      spin->hue = uniform(0, 6.3f);
    }

    const eng::Color stone{0.45f, 0.5f, 0.4f, 1}, wood{0.6f, 0.42f, 0.25f, 1};
    constexpr float kThick = 0.5f, kPostX = 16.8f;
    Body("Ground", {kViewWidth / 2, kThick / 2}, {kViewWidth, kThick}, stone);
    Body("Ceiling", {kViewWidth / 2, kViewHeight - kThick / 2}, {kViewWidth, kThick}, stone);
    const float wall = kViewHeight - 2 * kThick;
    Body("Wall", {kThick / 2, kViewHeight / 2}, {kThick, wall}, stone);
    Body("Wall", {kViewWidth - kThick / 2, kViewHeight / 2}, {kThick, wall}, stone);
    Body("Post", {kPostX, kThick + 2}, {0.4f, 4}, wood);
    Body("Board", {kPostX, kThick + 4.1f}, {3, 0.2f}, wood);
    auto* can_go =
        Body("Can", {kPostX, kThick + 4.2f + 0.4f}, {0.5f, 0.8f}, {0.85f, 0.2f, 0.2f, 1}, 0.4f);
    // On the ground 13.8 m before the post: at 45 degrees it comes down on the can's side.
    auto* ball = Body("Ball", {kPostX - 13.8f, kThick + 0.15f}, {0.3f, 0.3f}, eng::Color::White(),
                      0.283f, true);
    const float kick = 14.08f * std::cos(45 * eng::mathf::kDeg2Rad);
    ball->GetComponent<eng::Rigidbody2D>()->set_velocity({kick, kick});
    hits = can_go->AddComponent<CanHits>();
    hits->ball = ball;
  }
};

// --- The raw floor: the scene's quads as SDL geometry. ----------------------------------------

struct Floor {
  struct Run {
    SDL_Texture* texture;
    int first, count;  // indices
  };
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<Run> runs;
  SDL_Color clear{};

  // The quads as the engine's sprites would send them now, in the same order.
  void Prepare(SDL_Renderer* renderer, const PeerScene& scene) {
    vertices.clear();
    indices.clear();
    runs.clear();
    clear = eng::ToSdlColor(scene.camera->backgroundColor);
    const eng::Transform::Matrix view = scene.camera->ViewMatrix(kWidth, kHeight);
    for (const eng::SpriteRenderer* r : scene.drawn) {
      const eng::Sprite& s = *r->sprite;
      SDL_Texture* texture = s.Texture(renderer);
      if (runs.empty() || runs.back().texture != texture)
        runs.push_back({texture, int(indices.size()), 0});
      const eng::Transform::Matrix m = eng::Concat(view, r->transform().worldMatrix());
      const eng::Vec2 size = s.size();
      const float left = -s.pivot().x * size.x, bottom = -s.pivot().y * size.y;
      const float x[4] = {left, left + size.x, left + size.x, left};
      const float y[4] = {bottom, bottom, bottom + size.y, bottom + size.y};
      const SDL_FPoint uv[4] = {
          {s.u0(), s.v1()}, {s.u1(), s.v1()}, {s.u1(), s.v0()}, {s.u0(), s.v0()}};
      const SDL_Color c = eng::ToSdlColor(r->color);
      const int first = int(vertices.size());
      for (int k = 0; k < 4; ++k)
        vertices.push_back(
            {{m.a * x[k] + m.c * y[k] + m.tx, m.b * x[k] + m.d * y[k] + m.ty}, c, uv[k]});
      // The engine's split of a quad (0-1-3, 1-2-3).
      for (int k : {0, 1, 3, 1, 2, 3}) indices.push_back(first + k);
      runs.back().count += 6;
    }
  }

  void Draw(SDL_Renderer* renderer) const {
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);
    for (const Run& run : runs)
      SDL_RenderGeometry(renderer, run.texture, vertices.data(), int(vertices.size()),
                         indices.data() + run.first, run.count);
  }
};

// Waits until the renderer has finished the frame.
class Sync {
 public:
  explicit Sync(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    name_ = info.name ? info.name : "?";
    if (std::string_view(name_).starts_with("opengl"))
      finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  }
  void operator()() const {
    if (finish_) {
      finish_();
      return;
    }
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  }
  const char* name() const { return name_; }
  const char* how() const { return finish_ ? "glFinish" : "one-pixel-read"; }

 private:
  SDL_Renderer* renderer_;
  const char* name_;
  void (*finish_)() = nullptr;
};

// Pixels of the floor's picture that differ from the engine's by more than rounding.
long DifferingPixels(eng::Window& window, const Floor& floor) {
  eng::SurfacePtr engine = window.CaptureSurface(1);
  SDL_Renderer* r = window.renderer();
  SDL_Texture* target =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  std::vector<Uint8> raw(size_t(kWidth) * kHeight * 4);
  bool read = false;
  if (target && SDL_SetRenderTarget(r, target) == 0) {
    floor.Draw(r);
    read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, raw.data(), kWidth * 4) == 0;
    SDL_SetRenderTarget(r, nullptr);
  }
  if (target) SDL_DestroyTexture(target);
  if (!engine || !read) return -1;
  long differ = 0;
  for (int y = 0; y < kHeight; ++y) {
    const auto* a = static_cast<const Uint8*>(engine->pixels) + y * engine->pitch;
    const Uint8* b = raw.data() + size_t(y) * kWidth * 4;
    for (int x = 0; x < kWidth * 4; x += 4)
      for (int k = 0; k < 3; ++k)
        if (std::abs(int(a[x + k]) - int(b[x + k])) > 2) {
          ++differ;
          break;
        }
  }
  return differ;
}

struct Figures {
  double mean = 0, p99 = 0;
};
Figures Summary(std::vector<double> ms) {
  Figures f;
  for (double m : ms) f.mean += m;
  f.mean /= double(ms.size());
  std::sort(ms.begin(), ms.end());
  f.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
  return f;
}

// --- One renderer in this process: what the parent reads from its stdout. -------------------
// "started" after the first frame's present and sync; then one line: "unavailable NAME", or
// "figures NAME SYNC mean p99 floor_mean floor_p99 peak_kb floor_calls differing_pixels
// can_hits". The pictures are compared after the last frame.
int RunScene(eng::RendererChoice choice, bool start_only) {
  eng::EngineOptions options = bench::Options(true, kWidth, kHeight);
  options.renderer = choice;
  bench::StartEngine(options);
  eng::Window* window = eng::Window::Open("peer scene");
  if (!window || (choice == eng::RendererChoice::Gpu && !window->accelerated())) {
    std::printf("unavailable %s\n", window ? Sync(window->renderer()).name() : "none");
    eng::Engine::Shutdown();
    return 0;
  }
  PeerScene scene;
  scene.Build();
  const Sync sync(window->renderer());
  eng::Engine::Frame();
  sync();
  std::printf("started\n");
  std::fflush(stdout);
  if (start_only) {
    eng::Engine::Shutdown();
    return 0;
  }

  Floor floor;
  floor.Prepare(window->renderer(), scene);
  floor.Draw(window->renderer());  // once untimed: SDL's buffers grow to the frame
  SDL_RenderPresent(window->renderer());
  sync();

  std::vector<double> engine_ms, floor_ms;
  engine_ms.reserve(kFrames);
  floor_ms.reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    auto t0 = Clock::now();
    eng::Engine::Frame();
    sync();
    engine_ms.push_back(Ms(Clock::now() - t0));

    floor.Prepare(window->renderer(), scene);
    t0 = Clock::now();
    floor.Draw(window->renderer());
    SDL_RenderPresent(window->renderer());
    sync();
    floor_ms.push_back(Ms(Clock::now() - t0));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);  // before the pictures are compared, which takes memory
  const long differing = DifferingPixels(*window, floor);
  const Figures e = Summary(engine_ms), f = Summary(floor_ms);
  std::printf("figures %s %s %.4f %.4f %.4f %.4f %ld %zu %ld %d\n", sync.name(), sync.how(), e.mean,
              e.p99, f.mean, f.p99, usage.ru_maxrss, floor.runs.size(), differing,
              scene.hits->count);
  eng::Engine::Shutdown();
  return 0;
}

// --- The parent: fresh processes, one table. -------------------------------------------------

struct Child {
  double start_ms = -1;  // spawn to "started"
  std::string output;    // everything after it
};

Child Spawn(const char* renderer, bool start_only) {
  Child child;
  int out[2];
  if (pipe(out) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char self[] = "/proc/self/exe", flag[] = "--child", only[] = "--start-only";
  std::string which = renderer;
  char* argv[] = {self, flag, which.data(), start_only ? only : nullptr, nullptr};
  const auto t0 = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, size_t(n));
    if (child.start_ms < 0 && text.starts_with("started\n")) child.start_ms = Ms(Clock::now() - t0);
  }
  close(out[0]);
  if (spawned != 0) return child;
  waitpid(pid, nullptr, 0);
  child.output = child.start_ms >= 0 ? text.substr(8) : text;
  return child;
}

void Row(const char* renderer, const char* figure, double value, const char* unit, double floor,
         const char* verdict) {
  char against[64] = "-", ratio[32] = "-";
  if (floor > 0) {
    std::snprintf(against, sizeof against, "%.3f %s", floor, unit);
    std::snprintf(ratio, sizeof ratio, "%.3f", value / floor);
  }
  std::printf("| %-8s | %-31s | %9.3f %-3s | %-13s | %-6s | %-16s |\n", renderer, figure, value,
              unit, against, ratio, verdict);
}

int Report(const char* renderer) {
  std::vector<double> starts;
  Child run;
  for (int i = 0; i < kStartRuns; ++i) {
    const bool last = i + 1 == kStartRuns;
    Child c = Spawn(renderer, !last);
    if (c.output.starts_with("unavailable")) {
      char name[64] = "";
      std::sscanf(c.output.c_str(), "unavailable %63s", name);
      if (std::string_view(name) == "none")
        std::printf("| %-8s | not available: no window opened with this renderer\n", renderer);
      else
        std::printf("| %-8s | not available: the window fell back to SDL's '%s' renderer\n",
                    renderer, name);
      return 0;
    }
    if (c.start_ms >= 0) starts.push_back(c.start_ms);
    if (last) run = c;
  }
  char name[64] = "", how[64] = "";
  Figures e, f;
  size_t calls = 0;
  long peak_kb = 0, differing = 0;
  int hits = 0;
  if (starts.empty() ||
      std::sscanf(run.output.c_str(), "figures %63s %63s %lf %lf %lf %lf %ld %zu %ld %d", name, how,
                  &e.mean, &e.p99, &f.mean, &f.p99, &peak_kb, &calls, &differing, &hits) != 10) {
    std::printf("| %-8s | the scene did not run: %s\n", renderer, run.output.c_str());
    return 1;
  }
  std::sort(starts.begin(), starts.end());
  const double ratio = e.mean / f.mean;
  Row(renderer, "start to first presented frame", starts[starts.size() / 2], "ms", 0, "-");
  Row(renderer, "frame, mean", e.mean, "ms", f.mean,
      ratio <= kTarget ? "ok (at most 1.1)" : "MISS (over 1.1)");
  Row(renderer, "frame, 99th percentile", e.p99, "ms", f.p99, "-");
  Row(renderer, "peak resident memory", double(peak_kb) / 1024, "MiB", 0, "-");
  std::replace(how, how + std::strlen(how), '-', ' ');
  std::printf(
      "  (%s: SDL's '%s' renderer, each frame synced by %s; start median of %zu processes, "
      "%.1f to %.1f ms; floor in %zu geometry call%s a frame; pictures %s; the ball hit the can "
      "%d time%s)\n",
      renderer, name, how, starts.size(), starts.front(), starts.back(), calls,
      calls == 1 ? "" : "s",
      differing == 0  ? "identical"
      : differing < 0 ? "not compared"
                      : (std::to_string(differing) + " pixels apart").c_str(),
      hits, hits == 1 ? "" : "s");
  return 0;
}

int Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  auto choice = [](std::string_view name) {
    return name == "gpu" ? eng::RendererChoice::Gpu : eng::RendererChoice::Software;
  };
  if (args.size() >= 2 && args[0] == "--child")
    return RunScene(choice(args[1]), args.size() > 2 && args[2] == "--start-only");
  std::vector<const char*> renderers = {"software", "gpu"};
  if (args.size() == 2 && args[0] == "--renderer" && (args[1] == "software" || args[1] == "gpu"))
    renderers = {args[1] == "gpu" ? "gpu" : "software"};
  else if (!args.empty()) {
    std::fprintf(stderr, "usage: bench_peer_scene [--renderer software|gpu]\n");
    return 2;
  }
  std::printf(
      "peer scene: %d rotated tinted sprites and 8 physics bodies, %dx%d, %d frames, on %d "
      "core%s\n",
      kSprites, kWidth, kHeight, kFrames, Cores(), Cores() == 1 ? "" : "s");
  std::printf("| %-8s | %-31s | %-13s | %-13s | %-6s | %-16s |\n", "renderer", "figure", "engine",
              "raw SDL floor", "ratio", "target");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(10, '-').c_str(), std::string(33, '-').c_str(),
              std::string(15, '-').c_str(), std::string(15, '-').c_str(),
              std::string(8, '-').c_str(), std::string(18, '-').c_str());
  int failed = 0;
  for (const char* r : renderers) failed |= Report(r);
  return failed;
}
