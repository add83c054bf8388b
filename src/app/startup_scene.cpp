#include "app/startup_scene.h"

#include <cmath>

#include "engine/platform/sdl/sdl_platform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace app {
namespace {

// Draws its object as a square in view pixels; a stand-in until sprites exist.
class DebugSquare final : public engine::Component {
  ENGINE_COMPONENT(DebugSquare)

 public:
  DebugSquare(engine::SdlPlatform* window, engine::Color color) : window_(window), color_(color) {}

 protected:
  void LateUpdate() override {
    if (window_ == nullptr) {
      return;
    }
    const engine::Vector3 centre = transform()->GetPosition();
    const engine::Vector2 size = window_->GetScreenSize();
    const float half = size.x * 0.06f * transform()->GetLocalScale().x;
    const engine::Vector2 at{size.x * 0.5f + centre.x * size.x, size.y * 0.5f + centre.y * size.x};
    window_->FillRect({at.x - half, at.y - half}, {at.x + half, at.y + half}, color_);
  }

 private:
  engine::SdlPlatform* window_;
  engine::Color color_;
};

class Bob final : public engine::Component {
  ENGINE_COMPONENT(Bob)

 public:
  explicit Bob(float phase) : phase_(phase) {}

 protected:
  void Update() override {
    const auto t = static_cast<float>(engine::Time::time()) + phase_;
    transform()->SetLocalPosition({0.35f * std::sin(t * 1.7f), 0.5f * std::sin(t * 0.9f), 0});
  }

 private:
  float phase_;
};

}  // namespace

void BuildStartupScene(const Options& /*options*/, engine::SdlPlatform* window) {
  const engine::Color colors[] = {{0.95f, 0.55f, 0.2f, 1}, {0.3f, 0.7f, 0.95f, 1}, {0.9f, 0.85f, 0.3f, 1}};
  float phase = 0;
  for (const engine::Color color : colors) {
    engine::GameObject* square = engine::GameObject::Create("Square");
    square->AddComponent<DebugSquare>(window, color);
    square->AddComponent<Bob>(phase);
    phase += 2.1f;
  }
}

}  // namespace app
