/*
 * Fills the slot's handles at start by fixed child names; the trigger and the selectable come from
 * the slot's own object, through the empty path. Readers should check IsStarted before they use
 * the handles.
 */
#include "game/nodes/views/weapon_node_ai.h"

#include "engine/input/touch_selectable.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_trigger.h"

namespace torchfall {

void WeaponNodeAi::OnStart() {
  BasePanel::OnStart();
  const engine::GameObject* self = gameObject();
  m_WeaponImage = ViewPicture::Find(self, "WeaponImage");
  m_EventTrigger = FindChildComponent<engine::EventTrigger>(self, "");
  m_WeaponSprite = ViewPicture::Find(self, "WeaponSprite");
  m_WeaponQualitySprite = ViewPicture::Find(self, "StarSprite");
  m_WeaponLevelSprite = ViewPicture::Find(self, "StarSpriteTwo");
  m_WeaponNameText = ViewText::Find(self, "Canvas/StarTwoText");
  m_SlotSelectable = FindChildComponent<engine::TouchSelectable>(self, "");
  // Set last, so IsStarted answers true only after the lookups.
  started_ = true;
}

}  // namespace torchfall
