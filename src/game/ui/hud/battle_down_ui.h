#pragma once
// The lower bar of the battle HUD: the three weapon slots (every child of "WeaponParent", slot
// i for WeaponType i), the player's HP bar, the attack, defence and magic cells, the fire-power
// text and the exit button. It holds nothing of the game: the player writes into it.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/input/touch_selectable.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_label.h"
#include "game/nodes/views/weapon_node_ai.h"
#include "game/ui/base_panel.h"
#include "game/ui/hud/attribute_ui.h"
#include "game/ui/hud/player_hp_slider.h"

namespace torchfall {

class WeaponAi;

class BattleDownUI : public BasePanel {
  ENGINE_COMPONENT(BattleDownUI)

 public:
  BattleDownUI() = default;

  engine::Ref<engine::Transform> m_WeaponParent;
  // The slot views, in child order (a child without one is passed over).
  std::vector<engine::Ref<WeaponNodeAi>> m_WeaponNodes;
  engine::Ref<PlayerHpSlider> HpAttribute;
  engine::Ref<AttributeUi> AtkAttribute;
  engine::Ref<AttributeUi> DefAttribute;
  engine::Ref<AttributeUi> MagicAttribute;
  engine::Ref<engine::TouchSelectable> OnExitButton;
  engine::Ref<engine::RichTextLabel> m_FirePower;
  // The gauge under the fire-power text, "AttributeBg/FireGauge/Fill", filled by the power out
  // of 100. Not one of the bar's looked-up fields: the text says the same in figures.
  engine::Ref<engine::UiImage> m_FireGaugeFill;

  // Looks every part up, starting the slot views, the HP bar and the cells as it finds them.
  void OnStart() override;
  // Slot `slot` shows the worn weapon (picture, quality, level), and holding the slot opens the
  // weapon's information panel, which lifting the finger closes; the listeners of the weapon
  // shown before are dropped. A slot that does not exist is left alone.
  void ShowWeaponSlot(std::size_t slot, WeaponAi& weapon);
  // The fire-power text, the power, five spaces and 100, and the gauge under it.
  void ShowFirePower(int power);
  // The slot's object, or null.
  [[nodiscard]] engine::GameObject* WeaponSlot(std::size_t slot) const;
};

}  // namespace torchfall
