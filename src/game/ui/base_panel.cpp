/*
 * Builds a panel in two stages. OnCreate indexes the child controls and hooks up their listeners;
 * OnStart then makes the show and hide sequences and hands the panel to its effects. After that
 * ShowMe and HideMe only set the shown flag and restart the matching sequence. IsAwake ties the
 * stages together, letting OnStart run the first one if it has not happened yet.
 */
#include "game/ui/base_panel.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/effects/ui_effect_base.h"

namespace torchfall {

BasePanel::~BasePanel() = default;

void BasePanel::OnCreate() {
  // A second pass would list every control twice and add a second listener, so one click would
  // call OnClick twice.
  if (IsAwake) {
    return;
  }
  FindChildrenControl<engine::Button>();
  FindChildrenControl<engine::UiImage>();
  FindChildrenControl<engine::Toggle>();
  FindChildrenControl<engine::Slider>();
  FindChildrenControl<engine::ScrollRect>();
  FindChildrenControl<engine::InputField>();
  FindChildrenControl<engine::RichTextLabel>();
  IsAwake = true;
}

template <class T>
void BasePanel::FindChildrenControl() {
  // Only objects that are active now; depth first in child order.
  for (T* control : gameObject()->GetComponentsInChildren<T>(false)) {
    const std::string key = control->gameObject()->GetName();
    controlDic[key].emplace_back(control);
    // The listener holds a Ref and tests it before use, since a control's event can fire after the
    // panel is gone.
    const engine::Ref<BasePanel> self(this);
    if constexpr (std::is_same_v<T, engine::Button>) {
      control->onClick.AddListener([self, key] {
        if (self) {
          self->OnClick(key);
        }
      });
    } else if constexpr (std::is_same_v<T, engine::Toggle>) {
      control->onValueChanged.AddListener([self, key](bool value) {
        if (self) {
          self->OnValueChanged(key, value);
        }
      });
    }
  }
}

void BasePanel::OnStart() {
  if (!IsAwake) {
    OnCreate();
  }
  OnShowHideActAdd();
}

void BasePanel::OnShowHideActAdd() {
  // The old sequences are let go, not stopped; they die with the panel at the latest.
  TweenShowAct = engine::tween::NewSequence();
  TweenHideAct = engine::tween::NewSequence();
  TweenShowAct->SetLink(this);
  TweenHideAct->SetLink(this);
  OnShowTweenAct();
  OnHideTweenAct();
  // Effects come last because both sequences must already exist, kept and paused, when OnAwake
  // receives the panel.
  for (const std::unique_ptr<UIEffectBase>& effect : UIEffect) {
    if (effect) {
      effect->OnAwake(this);
    }
  }
}

void BasePanel::OnShowTweenAct() {
  if (TweenShowAct) {
    // Without this a finished sequence would be discarded and ShowMe could not restart it; the
    // pause keeps it from playing before ShowMe asks.
    TweenShowAct->SetAutoKill(false);
    TweenShowAct->Pause();
  }
}

void BasePanel::OnHideTweenAct() {
  if (TweenHideAct) {
    TweenHideAct->SetAutoKill(false);
    TweenHideAct->Pause();
  }
}

void BasePanel::ShowMe() {
  shown_ = true;
  if (TweenShowAct) {
    TweenShowAct->Restart();
  }
}

void BasePanel::HideMe() {
  shown_ = false;
  if (TweenHideAct) {
    TweenHideAct->Restart();
  }
}

void BasePanel::OnRefresh() {
  // A panel on a plain transform has no layout to rebuild, so the call does nothing there.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  }
}

void BasePanel::OnClick(const std::string& /*btnName*/) {}

void BasePanel::OnValueChanged(const std::string& /*toggleName*/, bool /*value*/) {}

}  // namespace torchfall
