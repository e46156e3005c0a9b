/*
 * Makes sprites from files, memory or pixels, owns them in process state, and picks the texture
 * region that best fits a drawn size. Other images are decoded and put in the atlas at once, while
 * an SVG is queued on the rasteriser and its pixels are collected later by Place. From then on
 * RegionFor counts how long each size is wanted, queues a further raster for a steady one, and
 * takes it in a later drawing, using the nearest raster until then. A failed load gives a checker
 * placeholder, not null.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/render/image_decoder.h"
#include "engine/render/quality_settings.h"
#include "engine/render/window.h"
#include "sprite_rasteriser.h"

namespace eng {
namespace {

// Rasters made for drawn sizes, besides the one made at load.
constexpr size_t kMaxRasters = 2;
// Frames running a size must be asked for before a raster is made for it: a few when the
// nearest raster is off by more than kNearSize, more when it is near, so that a size that
// creeps (a slow animation) is rasterised again only every few per cent.
constexpr int kSteadyFrames = 3, kSettledFrames = 12;
// Compared with RasterError, a difference of logarithms, so about 4 per cent. A raster 104 wide
// drawn at 100 is near (0.039), one 105 wide is not (0.049).
constexpr float kNearSize = 0.04f;
// A raster not drawn for this many frames may make way for one of another size.
constexpr int64_t kIdleFrames = 30;
// Output pixels: sizes this close draw one to one; larger ones are not rasterised again.
constexpr float kSameSize = 1.f;
// Ask queues nothing when either side is above this; the nearest existing raster is stretched
// instead.
constexpr int kMaxRasterSide = 4096;

float RasterError(const SDL_Rect& r, float w, float h) {
  return std::max(std::fabs(std::log(float(r.w) / w)), std::fabs(std::log(float(r.h) / h)));
}

Sprite::Region RegionOf(const Atlas::Placement& p, SDL_Renderer* renderer) {
  if (!p.page) return {};
  float w = float(p.page->width()), h = float(p.page->height());
  return {p.page->Texture(renderer), float(p.rect.x) / w, float(p.rect.y) / h,
          float(p.rect.x + p.rect.w) / w, float(p.rect.y + p.rect.h) / h};
}

}  // namespace

// A pixelsPerUnit that is zero, negative or NaN becomes 100.
Sprite::Sprite(std::string name, Vec2 authored_size, const SpriteOptions& options,
               Atlas::Placement placement, bool placeholder)
    : name_(std::move(name)),
      authored_(authored_size),
      pixels_per_unit_(options.pixelsPerUnit > 0 ? options.pixelsPerUnit : 100.f),
      pivot_(options.pivot),
      placeholder_(placeholder) {
  SetPlacement(placement);
}

// Starts with an empty placement, so there is no page until Place has run. The SVG text is kept
// beside the job because Ask needs it to rasterise other sizes.
Sprite::Sprite(std::string name, Vec2 authored_size, const SpriteOptions& options,
               std::shared_ptr<SvgRasterJob> art, std::shared_ptr<const std::string> svg)
    : Sprite(std::move(name), authored_size, options, {}, false) {
  art_ = std::move(art);
  svg_ = std::move(svg);
  // TakeRaster drops a raster before it would exceed this count, so its push_back does not
  // reallocate.
  rasters_.reserve(kMaxRasters);
}

Sprite::~Sprite() = default;

// Const because a sprite handed out as const gets its pixels late. Without a page the texture
// coordinates are left as they were, since there is no size to divide by.
void Sprite::SetPlacement(const Atlas::Placement& placement) const {
  page_ = placement.page;
  texture_rect_ = placement.rect;
  if (page_) {
    float w = float(page_->width()), h = float(page_->height());
    u0_ = float(texture_rect_.x) / w;
    v0_ = float(texture_rect_.y) / h;
    u1_ = float(texture_rect_.x + texture_rect_.w) / w;
    v1_ = float(texture_rect_.y + texture_rect_.h) / h;
  }
}

// The pivot is a fraction of the size: a 2 by 1 sprite with pivot (0.5, 0.5) spans (-1, -0.5) to
// (1, 0.5), flat in z.
Bounds Sprite::localBounds() const {
  Vec2 s = size();
  Vec3 lo{-pivot_.x * s.x, -pivot_.y * s.y, 0};
  return Bounds::FromMinMax(lo, lo + Vec3(s.x, s.y, 0));
}

namespace Sprites {
namespace {

constexpr int kCheckerSize = 64;

// The vector owns the sprites and the map only points at them. Each sprite has its own allocation,
// so pointers given to callers stay valid as the vector grows.
struct State {
  float reference_height = 720;
  int raster_changes = 0;
  std::map<std::string, const Sprite*, std::less<>> by_path;
  std::vector<std::unique_ptr<Sprite>> all;
  Atlas::Placement checker;  // placed once, shared by every placeholder
};

State& S() { return ProcessState::Get<State>(); }

bool IsSvgPath(std::string_view path) {
  if (path.size() < 4) return false;
  std::string ext(path.substr(path.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// The checker is placed once and shared by every placeholder.
Atlas::Placement Checker() {
  State& s = S();
  if (!s.checker.page) {
    SurfacePtr checker = CheckerImage(kCheckerSize, 8);
    // If no image can be made the page stays null, and the next call tries again.
    if (checker) s.checker = Atlas::Add(std::move(checker));
  }
  return s.checker;
}

std::string Resolve(std::string_view path) {
  if (!path.empty() && path.front() == '/') return std::string(path);
  return Paths::assetsPath() + "/" + std::string(path);
}

const Sprite* Keep(std::unique_ptr<Sprite> sprite) {
  S().all.push_back(std::move(sprite));
  return S().all.back().get();
}

const Sprite* MakePlaceholder(std::string name, const SpriteOptions& options) {
  return Keep(std::make_unique<Sprite>(std::move(name), Vec2(kCheckerSize, kCheckerSize), options,
                                       Checker(), true));
}

// An SVG, its size read ahead and its pixels drawn in the background; null, logged, when its
// size cannot be read or is too large.
std::unique_ptr<Sprite> Pending(std::string& name, std::string_view bytes,
                                const SpriteOptions& options, std::string_view what, bool* failed) {
  // The name comes by reference and is moved from only on success, so after a failure Decode can
  // still give it to the placeholder.
  Vec2 authored;
  std::string malformed;
  std::optional<Vec2> origin;
  if (!SvgAuthoredSize(bytes, &authored, &malformed, &origin)) {
    log::Error("cannot load the sprite " + std::string(what) + ": " + malformed);
    *failed = true;
    return nullptr;
  }
  int w, h;
  if (!SvgRasterSize(authored, rasterScale(), &w, &h)) {
    log::Error("cannot load the sprite " + std::string(what) +
               ": the SVG is too large to rasterise");
    *failed = true;
    return nullptr;
  }
  SpriteOptions used = options;
  if (options.pivotFromSvgOrigin && origin) used.pivot = *origin;
  // A copy, shared by the job and the sprite, because both may outlive the bytes the caller
  // passed.
  auto svg = std::make_shared<const std::string>(bytes);
  return std::make_unique<Sprite>(std::move(name), authored, used,
                                  SpriteRasteriser::Queue(svg, w, h), svg);
}

const Sprite* Decode(std::string name, std::string_view bytes, bool svg,
                     const SpriteOptions& options, std::string_view what) {
  // Pending either returns a sprite or sets failed, so only other formats and empty input reach
  // the immediate decoding below.
  if (svg && !bytes.empty()) {
    bool failed = false;
    if (auto sprite = Pending(name, bytes, options, what, &failed)) return Keep(std::move(sprite));
    if (failed) return MakePlaceholder(std::move(name), options);
  }
  DecodedImage image = DecodeImage(bytes, svg, rasterScale());
  if (!image.pixels) {
    log::Error("cannot load the sprite " + std::string(what) + ": " + image.error);
    return MakePlaceholder(std::move(name), options);
  }
  Atlas::Placement placed = Atlas::Add(std::move(image.pixels));
  SpriteOptions used = options;
  if (options.pivotFromSvgOrigin && image.svgOrigin) used.pivot = *image.svgOrigin;
  return Keep(std::make_unique<Sprite>(std::move(name), image.authoredSize, used, placed, false));
}

std::string Stem(std::string_view path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

// Sprites are cached by resolved path, so the options count only on a path's first load.
// Placeholders are cached too: a missing file is logged once and not looked for again.
const Sprite* Load(std::string_view path, const SpriteOptions& options) {
  State& s = S();
  std::string full = Resolve(path);
  if (auto it = s.by_path.find(full); it != s.by_path.end()) return it->second;
  const Sprite* sprite;
  if (auto bytes = Files::Read(full, ReadLimits::kImage)) {
    sprite = Decode(Stem(path), *bytes, IsSvgPath(path), options, path);
  } else {
    log::Error("cannot load the sprite " + std::string(path) + ": no such file");
    sprite = MakePlaceholder(Stem(path), options);
  }
  s.by_path.emplace(std::move(full), sprite);
  return sprite;
}

std::vector<const Sprite*> LoadFolder(std::string_view folder, const SpriteOptions& options) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(Resolve(folder), ec)) {
    std::string name = entry.path().filename().string();
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (entry.is_regular_file(ec) && (ext == ".svg" || ext == ".png")) files.push_back(name);
  }
  if (ec) log::Error("cannot read the sprite folder " + std::string(folder) + ": " + ec.message());
  // Directory iteration has no set order; sorting makes the result the same on each run.
  std::sort(files.begin(), files.end());
  std::vector<const Sprite*> out;
  std::string prefix(folder);
  // An empty folder gets no slash, since Resolve would then take the path for an absolute one.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (auto& f : files) out.push_back(Load(prefix + f, options));
  return out;
}

// Nothing is cached here, so each call makes a new sprite. The bytes, not the name, decide whether
// it is an SVG.
const Sprite* FromMemory(std::string_view name, std::string_view bytes,
                         const SpriteOptions& options) {
  return Decode(std::string(name), bytes, LooksLikeSvg(bytes), options, name);
}

const Sprite* FromPixels(std::string_view name, SurfacePtr rgba, const SpriteOptions& options) {
  if (!rgba || rgba->w <= 0 || rgba->h <= 0) return MakePlaceholder(std::string(name), options);
  // Read before the surface is moved into the atlas.
  Vec2 size{float(rgba->w), float(rgba->h)};
  Atlas::Placement placed = Atlas::Add(std::move(rgba));
  return Keep(std::make_unique<Sprite>(std::string(name), size, options, placed, false));
}

// Zero, negative and non-finite values are ignored, because rasterScale divides by this height.
void SetReferenceHeight(float pixels) {
  if (pixels > 0 && std::isfinite(pixels)) S().reference_height = pixels;
}
float referenceHeight() { return S().reference_height; }

float rasterScale() {
  int h = Screen::height();
  if (Window* w = Window::Get()) {
    // The drawn pixels, which a high-density display has more of than the screen's points.
    int ow = 0, oh = 0;
    SDL_GetWindowSizeInPixels(w->sdl(), &ow, &oh);
    if (oh > 0) h = oh;
  }
  // A window 1080 pixels high with a reference of 720 gives 1.5, and a quality scale of 0.5 makes
  // that 0.75. Quality is applied after the clamp, so the result may fall below 0.25.
  return mathf::Clamp(float(h) / S().reference_height, 0.25f, 4.f) * QualitySettings::rasterScale();
}

int loadedCount() { return int(S().all.size()); }
int rasterChanges() { return S().raster_changes; }

}  // namespace Sprites

// Needs a job in art_. Take draws the art on this thread if no worker has begun it, and otherwise
// waits for the worker, so the pixels or the failure are known on return.
void Sprite::Place() const {
  SurfacePtr pixels = SpriteRasteriser::Take(*art_);
  art_.reset();
  if (pixels) {
    SetPlacement(Atlas::Add(std::move(pixels)));
    return;
  }
  log::Error("cannot load the sprite " + name_ + ": the SVG cannot be rasterised");
  // Also stops RegionFor from asking for more rasters of art that cannot be drawn.
  placeholder_ = true;
  SetPlacement(Sprites::Checker());
}

}  // namespace eng

namespace eng {

Sprite::Region Sprite::RegionFor(SDL_Renderer* renderer, float w, float h) const {
  Ready();
  Region base;
  if (page_) base = {page_->Texture(renderer), u0_, v0_, u1_, v1_};
  // Written as a negated test so that a NaN size gets the base region too.
  if (!svg_ || placeholder_ || !(w >= 1 && h >= 1)) return base;
  // Done before the search below, so a raster that has just arrived can be chosen in this same
  // drawing.
  if (raster_job_) TakeRaster();
  // A lower quality level rasterises fewer pixels than are drawn, and stretches them.
  if (float scale = QualitySettings::rasterScale(); scale < 1) {
    w = std::max(1.f, w * scale);
    h = std::max(1.f, h * scale);
  }
  // Drawings, not frames: a headless run may draw only some of its frames.
  const Window* window = Window::Get();
  const int64_t frame = window ? window->framesDrawn() : Time::frameCount();
  const int want_w = int(std::lround(w)), want_h = int(std::lround(h));
  const SDL_Rect* nearest = &texture_rect_;
  Raster* chosen = nullptr;
  // Without a page any raster beats the base; with one, a raster must be strictly closer to
  // replace it.
  float error = page_ ? RasterError(texture_rect_, w, h) : INFINITY;
  for (Raster& r : rasters_)
    if (float e = RasterError(r.placement.rect, w, h); e < error) {
      error = e;
      chosen = &r;
      nearest = &r.placement.rect;
    }
  // Raster 300 wide, drawn at 300.8: close enough, only noted. Drawn at 310 the error is 0.033, so
  // a new raster waits 12 frames; at 400 it is 0.29 and waits 3.
  if (std::fabs(float(nearest->w) - w) > kSameSize || std::fabs(float(nearest->h) - h) > kSameSize)
    Ask(want_w, want_h, error > kNearSize ? kSteadyFrames : kSettledFrames, frame);
  else
    Note(want_w, want_h, frame);
  if (!chosen) return base;
  // Ask and TakeRaster read this to tell which raster may make way.
  chosen->drawn_frame = frame;
  return RegionOf(chosen->placement, renderer);
}

// Counts consecutive frames in which a size was wanted: frames 10, 11 and 12 give 1, 2 and 3, and
// a gap before 14 starts again at 1. Null means the size was already counted this frame, so a
// sprite drawn many times at one size counts once.
Sprite::Demand* Sprite::Note(int w, int h, int64_t frame) const {
  Demand* d = nullptr;
  for (Demand& e : demands_)
    if (e.w == w && e.h == h) d = &e;
  if (!d) {
    // A new size takes the slot noted longest ago. Its frame of -10 cannot be the one just before,
    // so the count starts at 1.
    d = demands_[0].frame <= demands_[1].frame ? &demands_[0] : &demands_[1];
    *d = {w, h, -10, 0};
  }
  if (d->frame == frame) return nullptr;  // noted already in this drawing
  d->frames = d->frame == frame - 1 ? d->frames + 1 : 1;
  d->frame = frame;
  return d;
}

void Sprite::Ask(int w, int h, int frames_needed, int64_t frame) const {
  Demand* d = Note(w, h, frame);
  // Only one job runs per sprite at a time. Note has already run, so the count goes on while a job
  // is pending.
  if (!d || raster_job_ || rasters_failed_ || w > kMaxRasterSide || h > kMaxRasterSide) return;
  if (d->frames < frames_needed) return;
  // Room for it: a free place, or a raster that has not been drawn for a while.
  if (rasters_.size() >= kMaxRasters &&
      std::none_of(rasters_.begin(), rasters_.end(),
                   [&](const Raster& r) { return r.drawn_frame < frame - kIdleFrames; }))
    return;
  raster_job_ = SpriteRasteriser::Queue(svg_, w, h);
  // The size must be wanted for a full run again before it can be queued once more.
  d->frames = 0;
  ++Sprites::S().raster_changes;
}

void Sprite::TakeRaster() const {
  SurfacePtr pixels;
  // Does not wait: an unfinished job stays in raster_job_ for a later drawing to try.
  if (!SpriteRasteriser::TakeIfDone(*raster_job_, &pixels)) return;
  raster_job_.reset();
  if (!pixels) {  // the art cannot be drawn at that size: it keeps the rasters it has
    // Without this, Ask would queue the failing art again after every steady run.
    rasters_failed_ = true;
    return;
  }
  if (rasters_.size() >= kMaxRasters) {
    auto idle = std::min_element(rasters_.begin(), rasters_.end(),
                                 [](auto& a, auto& b) { return a.drawn_frame < b.drawn_frame; });
    // The least recently drawn raster gives its atlas space back before the new one is added.
    Atlas::Remove(idle->placement);
    rasters_.erase(idle);
  }
  // The -1 marks it as not drawn yet, so it is the first to go unless RegionFor chooses it.
  rasters_.push_back({Atlas::Add(std::move(pixels)), -1});
  ++raster_revision_;
  // Ask counted the queueing, so one further raster adds two in all.
  ++Sprites::S().raster_changes;
}

}  // namespace eng
