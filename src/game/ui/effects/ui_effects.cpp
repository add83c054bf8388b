/*
 * Turns the settings of three transition effects into tweens on a panel's two sequences. Each
 * OnAwake records the panel, finds its object and hands TweenShowAct and then TweenHideAct to a
 * matching builder, so both sequences must be ready for tweens before the call. One YieldTime and
 * one IsJoin serve both directions. A null panel clears the recorded one and adds nothing.
 */
#include "game/ui/effects/ui_effects.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/tween_queue_mgr.h"
#include "game/ui/base_panel.h"
#include "game/ui/effects/excessive_ex.h"

namespace torchfall {

void MoveExEffect::OnAwake(BasePanel* localPanel) {
  basePanel = localPanel;
  if (localPanel == nullptr) {
    return;
  }
  engine::GameObject* obj = localPanel->gameObject();
  auto* rect = dynamic_cast<engine::RectTransform*>(obj->transform());
  isRect = rect != nullptr;
  const engine::Vector3 base = isRect ? rect->GetPosition() : obj->transform()->GetLocalPosition();
  // Stays zero for absolute positions. For offsets it takes the base read above, once: with a base
  // of (100, 200, 0), a ShowStartPos of (0, -50, 0) starts the move at (100, 150, 0).
  engine::Vector3 offset{};
  if (l_MoveType == MoveType::基于原点加减) {
    offset = base;
  } else if (l_MoveType != MoveType::基于数值) {
    return;  // a value no member has adds nothing
  }
  ExcessiveEx::MoveExsive(localPanel->TweenShowAct, obj, ShowStartPos + offset, ShowEndPos + offset,
                          TweenQueueMgr::AtSpeed(ShowTime), isRect, IsJoin,
                          TweenQueueMgr::AtSpeed(YieldTime));
  ExcessiveEx::MoveExsive(localPanel->TweenHideAct, obj, HideStartPos + offset, HideEndPos + offset,
                          TweenQueueMgr::AtSpeed(HideTime), isRect, IsJoin,
                          TweenQueueMgr::AtSpeed(YieldTime));
}

void ScaleExEffect::OnAwake(BasePanel* localPanel) {
  basePanel = localPanel;
  if (localPanel == nullptr) {
    return;
  }
  engine::GameObject* obj = localPanel->gameObject();
  // Only recorded here: unlike the move, the scale builder is not told whether the panel has a
  // layout rectangle.
  isRect = dynamic_cast<engine::RectTransform*>(obj->transform()) != nullptr;
  ExcessiveEx::ScaleExsive(localPanel->TweenShowAct, obj, ShowStartSize, ShowEndSize,
                           TweenQueueMgr::AtSpeed(ShowTime), IsJoin, TweenQueueMgr::AtSpeed(YieldTime));
  ExcessiveEx::ScaleExsive(localPanel->TweenHideAct, obj, HideStartSize, HideEndSize,
                           TweenQueueMgr::AtSpeed(HideTime), IsJoin, TweenQueueMgr::AtSpeed(YieldTime));
}

void TransparencyEffect::OnAwake(BasePanel* localPanel) {
  basePanel = localPanel;
  if (localPanel == nullptr) {
    return;
  }
  engine::GameObject* obj = localPanel->gameObject();
  // Showvalue 0 with ShowEndvalue 1 fades the panel in from transparent to its own alpha.
  ExcessiveEx::TransparencyExsive(localPanel->TweenShowAct, obj, Showvalue, ShowEndvalue,
                                  TweenQueueMgr::AtSpeed(ShowTime), IsJoin,
                                  TweenQueueMgr::AtSpeed(YieldTime));
  ExcessiveEx::TransparencyExsive(localPanel->TweenHideAct, obj, HideStartValue, HideEndvalue,
                                  TweenQueueMgr::AtSpeed(HideTime), IsJoin,
                                  TweenQueueMgr::AtSpeed(YieldTime));
}

}  // namespace torchfall
