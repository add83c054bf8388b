/*
 * Looks up the parts of the lower bar by path and writes weapons and fire power into them. OnStart
 * has to run first, because it fills m_WeaponNodes, which ShowWeaponSlot and WeaponSlot index. A
 * part that is not found stays null and is skipped where it is used, so an incomplete bar still
 * shows the rest.
 */
#include "game/ui/hud/battle_down_ui.h"

#include <string>

#include "engine/input/finger.h"
#include "engine/scene/game_object.h"
#include "game/nodes/node_ai_ex.h"
#include "game/nodes/views/node_views.h"
#include "game/nodes/weapon_ai.h"

namespace torchfall {

namespace {

template <class T>
T* Find(const engine::GameObject& root, std::string_view path) {
  engine::GameObject* found = root.FindChild(path);
  return found != nullptr ? found->GetComponent<T>() : nullptr;
}

// The part's OnStart runs before the caller has stored the returned pointer, so it must not rely
// on the bar's field for it.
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
  // Emptied first, so that a second start does not list each view twice.
  m_WeaponNodes.clear();
  if (parent != nullptr) {
    for (const auto& child : parent->Children()) {
      // Slots count views, not children: with views on children 0 and 2 only, slot 1 is child 2.
      if (auto* view = child->GetComponent<WeaponNodeAi>()) {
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
  m_FireGaugeFill = Find<engine::UiImage>(root, "AttributeBg/FireGauge/Fill");
}

engine::GameObject* BattleDownUI::WeaponSlot(std::size_t slot) const {
  // The range test must come first, as it guards the indexing; the second test covers a view
  // destroyed since OnStart.
  if (slot >= m_WeaponNodes.size() || !m_WeaponNodes[slot]) {
    return nullptr;
  }
  return m_WeaponNodes[slot]->gameObject();
}

void BattleDownUI::ShowWeaponSlot(std::size_t slot, WeaponAi& weapon) {
  WeaponNodeAi* view = slot < m_WeaponNodes.size() ? m_WeaponNodes[slot].Get() : nullptr;
  if (view == nullptr) {
    return;
  }
  // Qualified, because the plain name would find this member function and not the free one.
  torchfall::ShowWeaponSlot(*view, weapon.Data());
  engine::TouchSelectable* area = view->m_SlotSelectable.Get();
  if (area == nullptr) {
    return;
  }
  // A weapon smelted or merged away leaves a slot whose hold opens nothing.
  const engine::Ref<WeaponAi> worn(&weapon);
  // Clearing before adding leaves one listener however often the slot is shown. It drops whatever
  // else was listening to this event too.
  area->OnSelected.Clear();
  area->OnSelected.Add([worn] {
    if (worn) {
      NodeAiEx::InterEntry(worn.Get());
    }
  });
  area->OnFingerUp.Clear();
  // Called even when the weapon is gone, with a null pointer then, so lifting the finger still
  // reaches the exit call.
  area->OnFingerUp.Add([worn](const engine::Finger& /*finger*/) { NodeAiEx::InterEntryExit(worn.Get()); });
}

// NOLINTNEXTLINE(readability-make-member-function-const): writes into the bar's own controls
void BattleDownUI::ShowFirePower(int power) {
  if (m_FirePower) {
    m_FirePower->SetText(std::to_string(power) + "     " + "100");
  }
  if (m_FireGaugeFill) {
    // A power of 40 gives a fill of 0.4. The value is not limited here, so 120 passes on 1.2.
    m_FireGaugeFill->SetFillAmount(static_cast<float>(power) / 100.0f);
  }
}

}  // namespace torchfall
