/*
 * Before the base class runs a show or hide tween, its sequence gets a callback that switches
 * whether the view's canvas group catches the pointer and, for a view with an empty UIEffect list,
 * an alpha fade between 0 and 1.
 */
#include "game/ui/views/view_panel.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "game/battle/tween_queue_mgr.h"

namespace torchfall {
namespace {

void Transition(BasePanel& panel, engine::Sequence& sequence, bool show) {
  auto* group = panel.GetComponent<engine::CanvasGroup>();
  if (group == nullptr) {
    group = panel.gameObject()->AddComponent<engine::CanvasGroup>();
  }
  const engine::Ref<engine::CanvasGroup> held(group);
  // The callback runs later, when the group may be gone, so it tests the reference instead of
  // using the raw pointer.
  sequence.InsertCallback(0, [held, show] {
    if (held) {
      held->blocksRaycasts = show;
    }
  });
  if (!panel.UIEffect.empty()) {
    return;  // the listed effects move, scale or fade the view
  }
  auto fade = engine::tween::FromTo([group] { return group->alpha; },
                                    [group](float value) { group->alpha = value; }, show ? 0.0f : 1.0f,
                                    show ? 1.0f : 0.0f, TweenQueueMgr::AtSpeed(ViewPanel::kFadeSeconds));
  fade->SetLink(group);
  sequence.Join(fade);
}

}  // namespace

void ViewPanel::OnShowTweenAct() {
  if (TweenShowAct) {
    Transition(*this, *TweenShowAct, true);
  }
  BasePanel::OnShowTweenAct();
}

void ViewPanel::OnHideTweenAct() {
  if (TweenHideAct) {
    Transition(*this, *TweenHideAct, false);
  }
  BasePanel::OnHideTweenAct();
}

}  // namespace torchfall
