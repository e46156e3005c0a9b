/*
 * Draws the particles of the system on the same object as textured quads. For each one, Draw picks
 * a frame, applies colour and size by the share of life spent, builds four corners and hands them
 * to the batch. The particles are only read here; moving them is the system's work. In return the
 * system asks SpriteReach how far a sprite can extend when it computes its bounds.
 */
#include "engine/render/particle_system_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_batch.h"

namespace eng {
namespace {

constexpr float kFrameSlack = 1e-4f;

SDL_FPoint Apply(const Transform::Matrix& m, Vec2 p) {
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

// Frames advance by age when fps is set, otherwise by share of life. With 4 frames, a start at 3,
// 10 fps and age 0.25, f is 5.5 and frame 1 is shown.
const Sprite* FrameOf(const ParticleSystem& ps, const ParticleSystem::Particle& p,
                      const Sprite* fallback) {
  const auto& frames = ps.textureSheet.frames;
  int n = int(frames.size());
  if (n == 0) return fallback;
  float f = p.startFrame;
  if (ps.textureSheet.fps > 0)
    f += p.age * ps.textureSheet.fps;
  else
    f += p.age / p.lifetime * ps.textureSheet.cyclesOverLifetime * float(n);
  // The remainder keeps its sign in C++, so negative cycles can give -1, which the next line turns
  // into n - 1.
  int index = int(std::floor(f + kFrameSlack)) % n;
  return frames[size_t(index < 0 ? index + n : index)];
}

}  // namespace

Bounds ParticleSystemRenderer::bounds() const {
  if (auto* ps = GetComponent<ParticleSystem>()) return ps->worldBounds();
  const Transform::Matrix& m = transform().worldMatrix();
  return {{m.tx, m.ty, m.tz}, {}};
}

// Half the diagonal at size 1, so it covers a sprite at any rotation: 3 by 4 gives 2.5. The
// largest frame counts, as any may be showing.
float ParticleSystemRenderer::SpriteReach(const ParticleSystem& ps) const {
  float stretch = renderMode == ParticleRenderMode::Stretched ? lengthScale : 1.f;
  auto reach = [stretch](const Sprite* s) {
    return s ? 0.5f * std::hypot(s->size().x, s->size().y * stretch) : 0.f;
  };
  float most = reach(sprite);
  for (const Sprite* s : ps.textureSheet.frames) most = std::max(most, reach(s));
  return most;
}

// Zero tells the scene renderer that the drawing is unknown, which keeps live particles out of its
// kept pictures. An empty system draws nothing and can report a constant.
uint64_t ParticleSystemRenderer::DrawSignature() const {
  const ParticleSystem* ps = GetComponent<ParticleSystem>();
  return !ps || ps->particleCount() == 0 ? 1 : 0;
}

void ParticleSystemRenderer::Draw(DrawContext& context) const {
  const ParticleSystem* ps = GetComponent<ParticleSystem>();
  if (!ps || ps->particleCount() == 0) return;
  // World particles had the emitter's matrix applied at birth, so only local ones get it here.
  Transform::Matrix m = context.view;
  if (ps->main.simulationSpace == ParticleSimulationSpace::Local)
    m = Concat(context.view, transform().worldMatrix());
  bool stretched = renderMode == ParticleRenderMode::Stretched;

  const ParticleSystem::Particle* particles = ps->particles();
  for (int i = 0, n = ps->particleCount(); i < n; ++i) {
    const ParticleSystem::Particle& p = particles[i];
    const Sprite* s = FrameOf(*ps, p, sprite);
    if (!s) continue;
    SDL_Texture* texture = s->Texture(context.batch.renderer());
    if (!texture) continue;
    float life = p.age / p.lifetime;
    SDL_Color c = ToSdlColor(p.color * ps->colorOverLifetime.Evaluate(life) * context.tint);
    if (c.a == 0) continue;
    float scale = p.size * ps->sizeOverLifetime.Evaluate(life);
    Vec2 half = s->size() * (0.5f * scale);
    float degrees = p.rotation;
    if (stretched) {
      // The sprite's top points against the motion: one moving straight up is turned by -180
      // degrees. A particle at rest has no direction and keeps its own rotation.
      half.y *= lengthScale;
      if (p.velocity.SqrLength() > 0)
        degrees = std::atan2(-p.velocity.y, -p.velocity.x) * mathf::kRad2Deg - 90.f;
    }
    float r = degrees * mathf::kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    Vec2 along{cs * half.x, sn * half.x}, up{-sn * half.y, cs * half.y};
    SDL_FPoint xy[4] = {Apply(m, p.position - along - up), Apply(m, p.position + along - up),
                        Apply(m, p.position + along + up), Apply(m, p.position - along + up)};
    // Must follow the corner order of xy; the first two corners are the lower ones and take v1.
    SDL_FPoint uv[4] = {
        {s->u0(), s->v1()}, {s->u1(), s->v1()}, {s->u1(), s->v0()}, {s->u0(), s->v0()}};
    context.batch.Quad(texture, xy, uv, c);
  }
}

}  // namespace eng
