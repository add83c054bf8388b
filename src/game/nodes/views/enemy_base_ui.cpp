/*
 * Looks up the parts of an enemy's view by name and keeps a dying enemy centred while its animator
 * scales it. OnStart fills the part references and the fade list before the base panel starts;
 * code that writes to the view checks IsStarted and calls OnStart first if needed. In the death
 * state LateUpdate moves the node, remembering in centring_ the shift already applied.
 */
#include "game/nodes/views/enemy_base_ui.h"

#include "engine/input/touch_selectable.h"
#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace torchfall {

void EnemyBaseUi::OnStart() {
  AssignComponents();
  BasePanel::OnStart();
  started_ = true;
}

void EnemyBaseUi::AssignComponents() {
  const engine::GameObject* self = gameObject();
  l_TapFinger = FindChildComponent<engine::TouchSelectable>(self, "EnemyTap");
  l_HoldFinger = FindChildComponent<engine::TouchSelectable>(self, "EnemyHoldTap");
  l_DragFinger = FindChildComponent<engine::TouchSelectable>(self, "EnemyDragTap");
  CenterPoint = FindChildTransform(self, "CenterPoint");
  enemybasesprite_spriterenderer = ViewPicture::Find(self, "EnemyBaseSprite");
  atk_sprite = ViewPicture::Find(self, "AtkSprite");
  def_sprite = ViewPicture::Find(self, "DefSprite");
  hp_sprite = ViewPicture::Find(self, "HpSprite");
  Star_sprite = ViewPicture::Find(self, "StarSprite");
  StarText = ViewText::Find(self, "WorldCanvas/AttributeParent/Star");
  AtkText = ViewText::Find(self, "WorldCanvas/AttributeParent/Atk");
  DefText = ViewText::Find(self, "WorldCanvas/AttributeParent/Def");
  HpText = ViewText::Find(self, "WorldCanvas/AttributeParent/Hp");
  NameText = ViewText::Find(self, "WorldCanvas/NameText");
  l_Animator = FindChildComponent<engine::Animator>(self, "");
  WorldCanvas = FindChildTransform(self, "WorldCanvas");
  AttributeParent = FindChildTransform(self, "WorldCanvas/AttributeParent");
  AttributePlate = ViewPicture::Find(self, "WorldCanvas/AttributePlate");
  NamePlate = ViewPicture::Find(self, "WorldCanvas/NamePlate");
  BossFrame = ViewPicture::Find(self, "BossFrame");

  // Emptied first, so that running the lookup again rebuilds the fade list instead of adding to
  // the old one.
  ClearFadeParts();
  SetFadeBody(enemybasesprite_spriterenderer);
  for (const ViewPicture& part :
       {atk_sprite, def_sprite, hp_sprite, Star_sprite, AttributePlate, NamePlate, BossFrame}) {
    AddFadePart(part);
  }
  for (const ViewText& part : {StarText, AtkText, DefText, HpText, NameText}) {
    AddFadePart(part);
  }
}

void EnemyBaseUi::LateUpdate() {
  engine::Transform* self = transform();
  // Only the death: a dying node has left the board and nothing else moves it, while a live one
  // is moved by the board's tweens, which a shift kept across frames would fight.
  if (!CenterPoint || self == nullptr || !l_Animator || l_Animator->GetCurrentStateName() != "Death") {
    return;
  }
  const engine::Vector3 middle = CenterPoint->GetLocalPosition();
  const engine::Vector3 scale = self->GetLocalScale();
  // Scaling about the origin leaves the middle at scale times its offset, and this shift makes up
  // the rest. With middle.x 0.64 and scale 0.5 the middle falls to 0.32, and a shift of 0.32
  // brings it back to 0.64.
  const engine::Vector3 shift{(1 - scale.x) * middle.x, (1 - scale.y) * middle.y, 0};
  if (shift == centring_) {
    return;
  }
  // The old shift is taken out as the new one goes in, so shifts do not pile up: going from 0.32
  // to 0.48 moves the node by 0.16.
  self->SetLocalPosition(self->GetLocalPosition() - centring_ + shift);
  centring_ = shift;
}

}  // namespace torchfall
