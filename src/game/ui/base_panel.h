#pragma once
// The base of every panel: registers the panel's child controls by the name of the object that
// carries them, routes button clicks and toggle changes to OnClick and OnValueChanged, and owns
// the show and hide sequences that ShowMe and HideMe replay. Showing and hiding never change
// the panel's active flag. Each copy of a panel owns copies of its template's effects.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/ui/effects/ui_effect_base.h"

namespace torchfall {

class BasePanel : public engine::Component {
  ENGINE_COMPONENT(BasePanel)

 public:
  BasePanel() = default;
  ~BasePanel() override;
  // Copies go through CloneComponent, never through these.
  BasePanel(const BasePanel&) = delete;
  BasePanel& operator=(const BasePanel&) = delete;
  BasePanel(BasePanel&&) = delete;
  BasePanel& operator=(BasePanel&&) = delete;

  // The controls and the sequences are built on the copy itself; the effects are authored.
  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("UIEffect", &BasePanel::UIEffect));
  }

  // Every registered control, by the name of its object, in registration order.
  std::map<std::string, std::vector<engine::Ref<engine::Component>>> controlDic;
  std::vector<std::unique_ptr<UIEffectBase>> UIEffect;
  bool IsAwake = false;
  engine::SequencePtr TweenShowAct;
  engine::SequencePtr TweenHideAct;

  virtual void OnStart();
  virtual void OnShowHideActAdd();
  virtual void ShowMe();
  virtual void HideMe();
  virtual void OnShowTweenAct();
  virtual void OnHideTweenAct();
  virtual void OnRefresh();
  // False from a HideMe until the next ShowMe: the panel may still be on screen while it hides.
  [[nodiscard]] bool IsShown() const { return shown_; }

  // The first registered control of kind T on objects named `controlName`, or null.
  template <class T>
  [[nodiscard]] T* GetControl(const std::string& controlName) const {
    auto found = controlDic.find(controlName);
    if (found == controlDic.end()) {
      return nullptr;
    }
    for (const engine::Ref<engine::Component>& control : found->second) {
      if (auto* typed = dynamic_cast<T*>(control.Get())) {
        return typed;
      }
    }
    return nullptr;
  }

 protected:
  void Awake() override { OnCreate(); }
  // Registers the controls once; again on demand from OnStart when the panel was inactive.
  virtual void OnCreate();
  virtual void OnClick(const std::string& btnName);
  virtual void OnValueChanged(const std::string& toggleName, bool value);

 private:
  template <class T>
  void FindChildrenControl();
  bool shown_ = true;
};

}  // namespace torchfall
