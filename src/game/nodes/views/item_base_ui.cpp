/*
 * Binds the shared parts of weapon and prop views to child objects by name, and registers the
 * pictures and texts for fading. Both kinds use the one lookup and differ only in how they start
 * the panel afterwards.
 */
#include "game/nodes/views/item_base_ui.h"

#include "engine/input/touch_selectable.h"
#include "engine/render/animator.h"
#include "engine/scene/game_object.h"

namespace torchfall {

void ItemBaseUi::AssignComponents() {
  const engine::GameObject* self = gameObject();
  l_TapFinger = FindChildComponent<engine::TouchSelectable>(self, "EnemyTap");
  l_HoldFinger = FindChildComponent<engine::TouchSelectable>(self, "EnemyHoldTap");
  l_DragFinger = FindChildComponent<engine::TouchSelectable>(self, "EnemyDragTap");
  CenterPoint = FindChildTransform(self, "CenterPoint");
  l_Animator = FindChildComponent<engine::Animator>(self, "");
  enemybase_spriterenderer = ViewPicture::Find(self, "EnemyBase");
  // LayoutItem puts StarSprite at the top left as the quality mark, and StarSpriteTwo at the top
  // right behind the level figure.
  l_QuiltStar = ViewPicture::Find(self, "WorldCanvas/StarSprite");
  l_StarLevel = ViewPicture::Find(self, "WorldCanvas/StarSpriteTwo");
  l_StarLevelText = ViewText::Find(self, "WorldCanvas/StarTwoText");
  NameText = ViewText::Find(self, "WorldCanvas/NameText");
  WorldCanvas = FindChildTransform(self, "WorldCanvas");
  NamePlate = ViewPicture::Find(self, "WorldCanvas/NamePlate");
  QualityFrame = ViewPicture::Find(self, "WorldCanvas/QualityFrame");

  ClearFadeParts();
  SetFadeBody(enemybase_spriterenderer);
  for (const ViewPicture& part : {l_QuiltStar, l_StarLevel, NamePlate, QualityFrame}) {
    AddFadePart(part);
  }
  for (const ViewText& part : {l_StarLevelText, NameText}) {
    AddFadePart(part);
  }
}

void WeaponBaseUi::OnStart() {
  AssignComponents();
  // This start does not go through BasePanel::OnStart, so it creates the panel itself; the check
  // keeps OnCreate from running again on one already awake.
  if (!IsAwake) {
    OnCreate();
  }
  OnShowHideActAdd();
  started_ = true;
}

void PropBaseUi::OnStart() {
  AssignComponents();
  BasePanel::OnStart();
  started_ = true;
}

}  // namespace torchfall
