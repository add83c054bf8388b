#include "game/ui/hud/battle_down_ui.h"

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace torchfall {

namespace {

template <class T>
T* Find(const engine::GameObject& root, std::string_view path) {
  engine::GameObject* found = root.FindChild(path);
  return found != nullptr ? found->GetComponent<T>() : nullptr;
}

template <class T>
T* StartFound(const engine::GameObject& root, std::string_view path) {
  T* found = Find<T>(root, path);
  if (found != nullptr) {
    found->OnStart();
  }
  return found;
}

}  // namespace

void BattleDownUI::OnStart() {
  BasePanel::OnStart();
  const engine::GameObject& root = *gameObject();
  engine::GameObject* parent = root.FindChild("WeaponParent");
  m_WeaponParent = parent != nullptr ? parent->transform() : nullptr;
  m_WeaponNodes.clear();
  if (parent != nullptr) {
    for (const auto& child : parent->Children()) {
      if (auto* view = child->GetComponent<BasePanel>()) {
        m_WeaponNodes.emplace_back(view);
        view->OnStart();
      }
    }
  }
  HpAttribute = StartFound<PlayerHpSlider>(root, "AttributeBg/HpAttribute");
  AtkAttribute = StartFound<AttributeUi>(root, "AttributeBg/AtkAttribute");
  DefAttribute = StartFound<AttributeUi>(root, "AttributeBg/DefAttribute");
  MagicAttribute = StartFound<AttributeUi>(root, "AttributeBg/MagicAttribute");
  OnExitButton = Find<engine::TouchSelectable>(root, "ExitButton");
  m_FirePower = Find<engine::RichTextLabel>(root, "AttributeBg/FirePower");
}

engine::GameObject* BattleDownUI::WeaponSlot(std::size_t slot) const {
  if (slot >= m_WeaponNodes.size() || !m_WeaponNodes[slot]) {
    return nullptr;
  }
  return m_WeaponNodes[slot]->gameObject();
}

// NOLINTNEXTLINE(readability-make-member-function-const): writes into the slot's own controls
void BattleDownUI::ShowWeaponSlot(std::size_t slot, const WeaponSlotShown& shown) {
  engine::GameObject* view = WeaponSlot(slot);
  if (view == nullptr) {
    return;
  }
  if (auto* picture = Find<engine::UiImage>(*view, "WeaponSprite")) {
    picture->sprite = shown.WeaponSprite;
    picture->color.a = shown.WeaponSprite ? 1.0f : 0.0f;
  }
  if (auto* quality = Find<engine::UiImage>(*view, "StarSprite")) {
    quality->color = shown.QualityColor;
  }
  if (auto* level = Find<engine::RichTextLabel>(*view, "Canvas/StarTwoText")) {
    level->SetText(shown.LevelText);
  }
}

}  // namespace torchfall
