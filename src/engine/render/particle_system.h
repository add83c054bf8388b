#pragma once
// A burst of sprites: Play emits `burstCount` particles from the transform, each flying out
// within `spreadAngle` degrees around `direction` at a speed drawn from [speedMin, speedMax],
// living a time drawn from [lifetimeMin, lifetimeMax], its colour and size going from start
// to end over its life, pulled by `gravity`. Sizes and speeds follow the transform's scale,
// so an effect scaled by an attack range grows with it. Particles are drawn with the sprite,
// or as soft dots without one. Randomness is the effect's own: it never moves the game's
// seeded generator.

#include <cstdint>
#include <vector>

#include "engine/picture/sprite.h"
#include "engine/render/renderer2d.h"

namespace engine {

class ParticleSystem final : public Renderer2D {
  ENGINE_COMPONENT(ParticleSystem)

 public:
  struct Settings {
    int burstCount = 20;
    float lifetimeMin = 0.4f;
    float lifetimeMax = 0.8f;
    float speedMin = 1;
    float speedMax = 3;
    float direction = 90;     // degrees, 0 = right, counter-clockwise
    float spreadAngle = 360;  // full cone width in degrees
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float startSize = 0.2f;  // world units
    float endSize = 0.05f;
    Vector2 gravity{0, 0};
    bool playOnAwake = false;
    bool loop = false;  // emit a new burst every `duration` seconds
    float duration = 1;
    bool additive = false;
  };

  ParticleSystem() = default;

  [[nodiscard]] Settings& GetSettings() { return settings_; }
  void SetSettings(const Settings& settings) { settings_ = settings; }
  [[nodiscard]] const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

  // Emits a burst now (and keeps emitting when looping).
  void Play();
  // Stops emitting; live particles finish their lives. With `clear` they vanish at once.
  void Stop(bool clear = false);
  [[nodiscard]] bool IsPlaying() const { return playing_ || !particles_.empty(); }
  [[nodiscard]] std::size_t ParticleCount() const { return particles_.size(); }
  void SetSeed(std::uint32_t seed) { rng_ = seed != 0 ? seed : 1; }

  // Moves the particles on by `dt` seconds (Update does it with the frame time).
  void Simulate(float dt);
  void Submit(DrawList& list, const Camera& camera) override;

  // The settings are written flat in templates, one key per setting.
  template <class V>
  static void VisitFields(V& v) {
    Renderer2D::VisitFields(v);
    v(Field("burstCount", &ParticleSystem::settings_, &Settings::burstCount));
    v(Field("lifetimeMin", &ParticleSystem::settings_, &Settings::lifetimeMin));
    v(Field("lifetimeMax", &ParticleSystem::settings_, &Settings::lifetimeMax));
    v(Field("speedMin", &ParticleSystem::settings_, &Settings::speedMin));
    v(Field("speedMax", &ParticleSystem::settings_, &Settings::speedMax));
    v(Field("direction", &ParticleSystem::settings_, &Settings::direction));
    v(Field("spreadAngle", &ParticleSystem::settings_, &Settings::spreadAngle));
    v(Field("startColor", &ParticleSystem::settings_, &Settings::startColor));
    v(Field("endColor", &ParticleSystem::settings_, &Settings::endColor));
    v(Field("startSize", &ParticleSystem::settings_, &Settings::startSize));
    v(Field("endSize", &ParticleSystem::settings_, &Settings::endSize));
    v(Field("gravity", &ParticleSystem::settings_, &Settings::gravity));
    v(Field("playOnAwake", &ParticleSystem::settings_, &Settings::playOnAwake));
    v(Field("loop", &ParticleSystem::settings_, &Settings::loop));
    v(Field("duration", &ParticleSystem::settings_, &Settings::duration));
    v(Field("additive", &ParticleSystem::settings_, &Settings::additive));
    v(Field("sprite", &ParticleSystem::sprite_));
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Particle {
    Vector2 position;  // world
    Vector2 velocity;
    float age = 0;
    float life = 1;
  };
  float Next01();
  void Emit();

  Settings settings_;
  SpritePtr sprite_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float emit_timer_ = 0;
  float scale_ = 1;
  std::uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace engine
