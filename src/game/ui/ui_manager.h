#pragma once
// The owner of the screen-space interface: one canvas with four layers ("Bot", "Mid", "Top",
// "System", drawn in that order), panels loaded by resource name, attached to a layer, cached
// by name, shown again, and hidden-then-destroyed after a delay.

#include <functional>
#include <map>
#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "game/core/base_manager.h"
#include "game/ui/base_panel.h"

namespace torchfall {

enum class E_UI_Layer { Bot = 0, Mid = 1, Top = 2, System = 3, Null = 4 };

class UIManager : public BaseManager<UIManager> {
 public:
  UIManager();

  // The cached panel shown again, or a new one made from the resource `panelName`, started,
  // shown and cached. Null when the cached panel is not a T or the resource does not exist.
  template <class T>
  T* ShowPanel(const std::string& panelName, E_UI_Layer layer) {
    if (BasePanel* cached = Cached(panelName)) {
      cached->ShowMe();
      return dynamic_cast<T*>(cached);
    }
    engine::GameObject* made = InstantiatePanel(panelName);
    if (made == nullptr) {
      return nullptr;
    }
    AttachToLayer(made, layer);
    T* panel = made->GetComponent<T>();
    if (panel == nullptr) {
      engine::Log::Error("UIManager: \"" + panelName + "\" has no panel of the asked kind");
      engine::Destroy(made);
      return nullptr;
    }
    panel->OnStart();
    panel->ShowMe();
    panelDic[panelName] = panel;
    return panel;
  }

  // The same, but a new panel loads in the background; `callBack` gets it before it is started.
  // A resource without a T is destroyed as the synchronous form does, and `callBack` gets null.
  template <class T>
  void ShowPanel(const std::string& panelName, E_UI_Layer layer, std::function<void(T*)> callBack) {
    if (BasePanel* cached = Cached(panelName)) {
      cached->ShowMe();
      if (callBack) {
        callBack(dynamic_cast<T*>(cached));
      }
      return;
    }
    LoadPanelAsync(panelName, [this, panelName, layer, callBack](engine::GameObject* made) {
      if (made == nullptr) {
        return;
      }
      if (BasePanel* raced = Cached(panelName)) {
        // An earlier request for this name finished first: one panel per name.
        engine::Destroy(made);
        raced->ShowMe();
        if (callBack) {
          callBack(dynamic_cast<T*>(raced));
        }
        return;
      }
      T* panel = made->GetComponent<T>();
      if (panel == nullptr) {
        engine::Log::Error("UIManager: \"" + panelName + "\" has no panel of the asked kind");
        engine::Destroy(made);
        if (callBack) {
          callBack(nullptr);
        }
        return;
      }
      AttachToLayer(made, layer);
      if (callBack) {
        callBack(panel);
      }
      panel->OnStart();
      panel->ShowMe();
      panelDic[panelName] = panel;
    });
  }

  // Shows a panel the caller made, keyed by its object's name and its type.
  template <class T>
  T* ShowPanel(T* Panel, E_UI_Layer layer) {
    if (Panel == nullptr) {
      return nullptr;
    }
    const std::string key = Panel->gameObject()->GetName() + " (" + std::string(Panel->TypeName()) + ")";
    if (BasePanel* cached = Cached(key)) {
      cached->ShowMe();
      return dynamic_cast<T*>(cached);
    }
    AttachToLayer(Panel->gameObject(), layer);
    T* panel = Panel->gameObject()->template GetComponent<T>();
    panel->OnStart();
    panel->ShowMe();
    panelDic[key] = panel;
    return Panel;
  }

  // Hides the cached panel, destroys it `localFloat` seconds later and forgets it at once.
  void HidePanel(const std::string& panelName, float localFloat);

  template <class T>
  [[nodiscard]] T* GetPanel(const std::string& name) const {
    auto found = panelDic.find(name);
    return found == panelDic.end() ? nullptr : dynamic_cast<T*>(found->second.Get());
  }

  // The container of a layer; null for Null and for values out of range.
  [[nodiscard]] engine::Transform* GetLayerFather(E_UI_Layer layer) const;

  static void AddCustomEventListener(engine::Component* control, engine::EventTriggerType type,
                                     engine::EventTrigger::TriggerEvent::HandlerType callBack);

  std::map<std::string, engine::Ref<BasePanel>> panelDic;
  engine::Ref<engine::Transform> bot;
  engine::Ref<engine::Transform> mid;
  engine::Ref<engine::Transform> top;
  engine::Ref<engine::Transform> system;
  engine::Ref<engine::RectTransform> canvas;

 private:
  [[nodiscard]] BasePanel* Cached(const std::string& key) const;
  engine::GameObject* InstantiatePanel(const std::string& panelName);
  void LoadPanelAsync(const std::string& panelName, std::function<void(engine::GameObject*)> done);
  void AttachToLayer(engine::GameObject* panel, E_UI_Layer layer);
  void FollowMainCamera();
};

}  // namespace torchfall
