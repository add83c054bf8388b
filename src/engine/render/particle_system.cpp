/*
 * Runs a burst effect: Emit adds particles, Simulate ages and moves them, and Submit draws the
 * visible ones as square quads. Positions are in world space, so particles already emitted do not
 * follow the transform. The scale is read at each Emit and shared by the whole effect, so a new
 * burst also changes the gravity and size of particles still alive.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

namespace {
// A soft round dot, shared by every effect that has no sprite.
const TexturePtr& SoftDot() {
  // Built on the first call and then reused. Colour bytes stay at 255 and only alpha varies, so
  // the quad's tint decides the colour.
  static const TexturePtr dot = [] {
    constexpr int kSize = 32;
    std::vector<std::uint8_t> pixels(std::size_t{kSize} * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Alpha is full out to half the radius and then falls to 0 at the rim: d = 0.75 gives 0.5.
        const float a = std::clamp((1.0f - d) * 2.0f, 0.0f, 1.0f);
        pixels[(static_cast<std::size_t>(y) * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255);
      }
    }
    return TexturePtr(Texture::Make(kSize, kSize, std::move(pixels)));
  }();
  return dot;
}
}  // namespace

void ParticleSystem::Awake() {
  // Seeds before Play, whose burst draws random numbers at once. Unsigned wrap-around spreads
  // neighbouring ids apart, and the added 1 gives id 0 a non-zero state, since xorshift never
  // leaves 0.
  rng_ = static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u + 1u;
  if (settings_.playOnAwake) {
    Play();
  }
}

float ParticleSystem::Next01() {
  // xorshift32: cheap, and private to this effect.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
  playing_ = true;
  // The first burst comes at once, so the next loop burst is a full duration away. Particles from
  // an earlier Play stay.
  emit_timer_ = 0;
  Emit();
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  // Without clear, live particles keep moving and fading until their life ends.
  if (clear) {
    particles_.clear();
  }
}

void ParticleSystem::Emit() {
  const Vector3 origin = transform()->GetPosition();
  scale_ = std::fabs(transform()->GetLossyScale().x);
  const int count = std::max(0, settings_.burstCount);
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin.xy();
    // The spread is centred on the direction: direction 90 with spread 30 gives angles from 75 to
    // 105 degrees.
    const float angle = (settings_.direction + (Next01() - 0.5f) * settings_.spreadAngle) * kDegreesToRadians;
    const float speed = Lerp(settings_.speedMin, settings_.speedMax, Next01()) * scale_;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps the division by life in Submit away from zero.
    p.life = std::max(0.01f, Lerp(settings_.lifetimeMin, settings_.lifetimeMax, Next01()));
    particles_.push_back(p);
  }
  if (!settings_.loop) {
    playing_ = false;
  }
}

void ParticleSystem::Simulate(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += settings_.gravity * (dt * scale_);
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  // The duration test also keeps the loop below finite, as subtracting 0 would never end it.
  if (playing_ && settings_.loop && settings_.duration > 0) {
    emit_timer_ += dt;
    // A long frame catches up on missed bursts: with duration 1, a timer at 2.2 emits twice and
    // keeps 0.2.
    while (emit_timer_ >= settings_.duration) {
      emit_timer_ -= settings_.duration;
      Emit();
    }
  }
}

void ParticleSystem::Update() { Simulate(World::Get().GetClock().delta_time); }

void ParticleSystem::Submit(DrawList& list, const Camera& camera) {
  const float ppu = camera.PixelsPerUnit();
  const TexturePtr& texture = sprite_ && sprite_->texture ? sprite_->texture : SoftDot();
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const Color color = Lerp(settings_.startColor, settings_.endColor, t);
    const float size = Lerp(settings_.startSize, settings_.endSize, t) * scale_ * ppu;
    if (color.a <= 0 || size <= 0) {
      continue;
    }
    const Vector3 screen = camera.WorldToScreenPoint({p.position.x, p.position.y, 0});
    DrawQuad quad;
    quad.texture = texture;
    if (sprite_ && sprite_->texture) {
      quad.source = sprite_->rect;
    }
    quad.center = {screen.x, screen.y};
    quad.size = {size, size};
    quad.tint = color;
    quad.blend = settings_.additive ? BlendMode::Additive : BlendMode::Alpha;
    list.Add(std::move(quad));
  }
}

}  // namespace engine
