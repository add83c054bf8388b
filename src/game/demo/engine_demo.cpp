/*
 * Brings the demo scene to life: EngineDemo lays the floor, animates the goblin and opens the
 * panels, DemoControlsPanel turns clicks and slider moves into label text, and FloatingTitle
 * animates its own object. Scene objects and controls are looked up by name, and the effects that
 * need one are skipped when it is absent.
 */
#include "game/demo/engine_demo.h"

#include <fmt/format.h>

#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rich_text_label.h"
#include "game/battle/game_mgr.h"
#include "game/core/mono_mgr.h"
#include "game/core/res_mgr.h"
#include "game/core/scene_load_manager.h"
#include "game/ui/ui_manager.h"

namespace torchfall {

void EngineDemo::Start() {
  // A board of floor tiles, each cell one of the floor sheet's pictures.
  const auto floors = ResMgr::GetInstance()->LoadAll<engine::Sprite>("Sprite/Floor");
  engine::GameObject* floor = engine::GameObject::Create("Floor", gameObject());
  // Centres the board on its parent: 7 columns of 1.28 put the first tile at -3.84 and the last at
  // 3.84.
  const float left = -cellSize * static_cast<float>(columns - 1) / 2;
  const float bottom = -cellSize * static_cast<float>(rows - 1) / 2;
  // The empty check also keeps the modulo below from dividing by zero; without pictures the floor
  // object simply has no tiles.
  for (int row = 0; row < rows && !floors.empty(); ++row) {
    for (int column = 0; column < columns; ++column) {
      engine::GameObject* tile = engine::GameObject::Create(fmt::format("Tile_{}_{}", column, row), floor);
      tile->transform()->SetLocalPosition(
          {left + cellSize * static_cast<float>(column), bottom + cellSize * static_cast<float>(row), 0});
      auto* renderer = tile->AddComponent<engine::SpriteRenderer>();
      // Depends on the cell alone, so the board looks the same each run: column 2, row 1 gives 17,
      // which is picture 1 of 4.
      const std::size_t pick = static_cast<std::size_t>(column * 7 + row * 3) % floors.size();
      renderer->SetSprite(floors[pick]);
      renderer->SetSortingOrder(-10);
    }
  }

  // The outlined enemy breathes and its tint pulses through the material's _Color.
  if (engine::GameObject* enemy = engine::GameObject::Find("Goblin")) {
    auto* renderer = enemy->GetComponent<engine::SpriteRenderer>();
    if (renderer != nullptr) {
      // The lambdas hold a bare renderer pointer, so the endless tween is linked to the enemy and
      // ends with it.
      engine::tween::To([renderer] { return renderer->GetMaterialColor("_Color"); },
                        [renderer](engine::Color c) { renderer->SetMaterialColor("_Color", c); },
                        engine::Color{1.0f, 0.55f, 0.35f, 1}, 1.2f)
          ->SetEase(engine::Ease::InOutSine)
          .SetLoops(-1, engine::LoopType::Yoyo)
          .SetLink(enemy);
    }
    // A swing takes 0.9 s against 1.2 s for the tint, so both return to their start together every
    // 7.2 s.
    engine::tween::Scale(enemy->transform(), 1.15f, 0.9f)
        ->SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }

  UIManager* ui = UIManager::GetInstance();
  ui->ShowPanel<DemoControlsPanel>("Demo/ControlsPanel", E_UI_Layer::Bot);
  ui->ShowPanel<BasePanel>("Demo/MidBadge", E_UI_Layer::Mid);
  ui->ShowPanel<BasePanel>("Demo/TopBadge", E_UI_Layer::Top);
  ui->ShowPanel<BasePanel>("Demo/SystemBadge", E_UI_Layer::System);
}

void DemoControlsPanel::OnStart() {
  BasePanel::OnStart();
  if (auto* slider = GetControl<engine::Slider>("VolumeSlider")) {
    // The listener may outlive the panel; the reference turns false once the panel is destroyed,
    // where a captured `this` would dangle.
    const engine::Ref<DemoControlsPanel> self(this);
    slider->onValueChanged.AddListener([self](float value) {
      if (self) {
        self->ShowSlider(value);
      }
    });
    // The listener hears later changes only, so the starting value is shown by hand.
    ShowSlider(slider->GetValue());
  }
  ShowCount();
}

void DemoControlsPanel::OnClick(const std::string& btnName) {
  if (btnName != "CountButton") {
    return;
  }
  // The click counts even when the scene has no "Burst" object.
  ++clicks_;
  ShowCount();
  if (engine::GameObject* burst = engine::GameObject::Find("Burst")) {
    if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) {
      particles->Play();
    }
    if (auto* sound = burst->GetComponent<engine::AudioSource>()) {
      sound->Play();
    }
  }
}

void DemoControlsPanel::ShowCount() {
  if (auto* label = GetControl<engine::RichTextLabel>("ClickCount")) {
    label->SetText(fmt::format("点击次数：<color=#ffd166><b>{}</b></color>", clicks_));
  }
}

void DemoControlsPanel::ShowSlider(float value) {
  if (auto* label = GetControl<engine::RichTextLabel>("SliderValue")) {
    // Rounds to a whole percent: 0.256 shows as 26%.
    label->SetText(fmt::format("音量 {:.0f}%", value * 100.0f));
  }
}

void FloatingTitle::Start() {
  engine::Transform* placed = transform();
  // Read before the tween starts, so the title swings between its placed position and `rise` above
  // it.
  const engine::Vector3 home = placed->GetLocalPosition();
  engine::tween::LocalMove(placed, home + engine::Vector3{0, rise, 0}, period)
      ->SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
  if (auto* text = GetComponent<engine::TextMesh>()) {
    const engine::Color warm = text->GetColor();
    // Keeps the text's own alpha; at the default period a swing lasts 1.12 s, out of step with the
    // drift.
    engine::tween::To([text] { return text->GetColor(); }, [text](engine::Color c) { text->SetColor(c); },
                      engine::Color{1.0f, 0.85f, 0.55f, warm.a}, period * 0.7f)
        ->SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(gameObject());
  }
}

void RegisterDemoComponents(engine::ComponentRegistry& registry) {
  registry.Add<FloatingTitle>();
  registry.Add<EngineDemo>();
  registry.Add<DemoControlsPanel>();
}

}  // namespace torchfall
