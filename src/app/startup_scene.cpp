#include "app/startup_scene.h"

#include "engine/platform/sdl/sdl_platform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"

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

}  // namespace

void BuildStartupScene(const Options& /*options*/, engine::SdlPlatform* window) {
  const engine::Color colors[] = {{0.95f, 0.55f, 0.2f, 1}, {0.3f, 0.7f, 0.95f, 1}, {0.9f, 0.85f, 0.3f, 1}};
  const engine::Ease eases[] = {engine::Ease::InOutSine, engine::Ease::OutBounce, engine::Ease::InOutBack};
  float row = 0.45f;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* square = engine::GameObject::Create("Square");
    square->AddComponent<DebugSquare>(window, colors[i]);
    engine::Transform* placed = square->transform();
    placed->SetLocalPosition({-0.35f, row, 0});
    engine::tween::Move(placed, {0.35f, row, 0}, 1.6f)
        ->SetEase(eases[i])
        .SetLoops(-1, engine::LoopType::Yoyo);
    engine::tween::Scale(placed, {1.6f, 1.6f, 1}, 0.8f + 0.3f * static_cast<float>(i))
        ->SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
    row -= 0.45f;
  }
}

}  // namespace app
