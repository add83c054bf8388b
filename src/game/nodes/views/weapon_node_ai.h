#pragma once
// One equipment slot of the battle HUD: the weapon picture, its quality colour and its level,
// found by name under the slot once the panel has started. The player's refresh writes them
// (ShowWeaponSlot in node_views.h does it from a weapon record).

#include "engine/scene/object.h"
#include "game/nodes/views/view_parts.h"
#include "game/ui/base_panel.h"

namespace engine {
class EventTrigger;
class TouchSelectable;
}  // namespace engine

namespace torchfall {

class WeaponNodeAi : public BasePanel {
  ENGINE_COMPONENT(WeaponNodeAi)

 public:
  WeaponNodeAi() = default;

  template <class V>
  static void VisitFields(V& v) {
    BasePanel::VisitFields(v);
  }

  // The panel's start, then the lookups.
  void OnStart() override;
  [[nodiscard]] bool IsStarted() const { return started_; }

  ViewPicture m_WeaponImage;
  engine::Ref<engine::EventTrigger> m_EventTrigger;
  ViewPicture m_WeaponSprite;
  ViewPicture m_WeaponQualitySprite;
  ViewPicture m_WeaponLevelSprite;
  // Shows the level.
  ViewText m_WeaponNameText;
  // Selected and finger-up events open and close the information panel.
  engine::Ref<engine::TouchSelectable> m_SlotSelectable;

 private:
  bool started_ = false;
};

}  // namespace torchfall
