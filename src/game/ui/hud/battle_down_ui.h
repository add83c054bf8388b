#pragma once
// The lower bar of the battle HUD: the three weapon slots (every child of "WeaponParent", slot
// i for WeaponType i), the player's HP bar, the attack, defence and magic cells, the fire-power
// text and the exit button. It holds nothing of the game: the player writes into it.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/touch_selectable.h"
#include "engine/picture/sprite.h"
#include "engine/scene/transform.h"
#include "engine/ui/rich_text_label.h"
#include "game/ui/base_panel.h"
#include "game/ui/hud/attribute_ui.h"
#include "game/ui/hud/player_hp_slider.h"

namespace torchfall {

// What a weapon slot shows of the weapon worn in it.
struct WeaponSlotShown {
  engine::SpritePtr WeaponSprite;
  engine::Color QualityColor = engine::Color::White();
  std::string LevelText;
};

class BattleDownUI : public BasePanel {
  ENGINE_COMPONENT(BattleDownUI)

 public:
  BattleDownUI() = default;

  engine::Ref<engine::Transform> m_WeaponParent;
  // The slot views, in child order. Each is the panel on its slot object; the slots' own view
  // class (WeaponNodeAi) takes this place once it exists, with the children ShowWeaponSlot
  // writes into ("WeaponSprite", "StarSprite", "Canvas/StarTwoText").
  std::vector<engine::Ref<BasePanel>> m_WeaponNodes;
  engine::Ref<PlayerHpSlider> HpAttribute;
  engine::Ref<AttributeUi> AtkAttribute;
  engine::Ref<AttributeUi> DefAttribute;
  engine::Ref<AttributeUi> MagicAttribute;
  engine::Ref<engine::TouchSelectable> OnExitButton;
  engine::Ref<engine::RichTextLabel> m_FirePower;

  // Looks every part up, starting the slot views, the HP bar and the cells as it finds them.
  void OnStart() override;
  // Slot `slot` shows the weapon; a slot that does not exist is left alone.
  void ShowWeaponSlot(std::size_t slot, const WeaponSlotShown& shown);
  // The slot's object, or null.
  [[nodiscard]] engine::GameObject* WeaponSlot(std::size_t slot) const;
};

}  // namespace torchfall
