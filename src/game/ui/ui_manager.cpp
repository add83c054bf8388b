/*
 * Builds the canvas once, then creates, places, finds and removes the panels that hang on it. The
 * ShowPanel templates look a name up with Cached first; only on a miss do they load an object, put
 * it in its layer with AttachToLayer and store it in panelDic. HidePanel takes the entry out
 * again. The canvas and layer references are filled in the constructor alone, and the code that
 * uses them copes with empty ones.
 */
#include "game/ui/ui_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/core/res_mgr.h"
#include "game/core/scene_load_manager.h"

namespace torchfall {

UIManager::UIManager() {
  engine::GameObject* made = ResMgr::GetInstance()->LoadIns<engine::GameObject>("UI/Canvas");
  if (made == nullptr) {
    engine::Log::Error("UIManager: the canvas resource \"UI/Canvas\" is missing");
    // Leaves the canvas and layer references empty: FollowMainCamera then returns early and
    // AttachToLayer leaves a panel's parent alone.
    return;
  }
  canvas = dynamic_cast<engine::RectTransform*>(made->transform());
  FollowMainCamera();
  // The canvas has to outlive scene changes, because this manager holds references into it and
  // does not look them up again.
  engine::DontDestroyOnLoad(made);
  // A new scene brings a new main camera; the canvas follows it after every async load.
  SceneLoadManager::CallBackAction() += [] { UIManager::GetInstance()->FollowMainCamera(); };
  bot = made->transform()->Find("Bot");
  mid = made->transform()->Find("Mid");
  top = made->transform()->Find("Top");
  system = made->transform()->Find("System");
  // A scene may already hold an event system; a second one is not added.
  if (engine::GameObject::Find("EventSystem") == nullptr) {
    if (engine::GameObject* events = ResMgr::GetInstance()->LoadIns<engine::GameObject>("UI/EventSystem")) {
      engine::DontDestroyOnLoad(events);
    }
  }
}

// NOLINTNEXTLINE(readability-make-member-function-const): points the canvas this manager owns at the camera
void UIManager::FollowMainCamera() {
  if (!canvas) {
    return;
  }
  if (auto* component = canvas->gameObject()->GetComponent<engine::Canvas>()) {
    component->SetWorldCamera(engine::Camera::main());
  }
}

BasePanel* UIManager::Cached(const std::string& key) const {
  auto found = panelDic.find(key);
  // Null has two causes: the name was never stored, or the stored reference no longer leads to a
  // panel. ShowPanel makes a new panel in both cases and overwrites a stale entry.
  return found == panelDic.end() ? nullptr : found->second.Get();
}

engine::GameObject* UIManager::InstantiatePanel(const std::string& panelName) {
  const engine::TemplatePtr prototype = ResMgr::GetInstance()->Load<engine::GameObject>(panelName);
  if (!prototype) {
    engine::Log::Error("UIManager: no panel resource \"" + panelName + "\"");
    return nullptr;
  }
  return engine::Instantiate(*prototype);
}

void UIManager::LoadPanelAsync(const std::string& panelName, std::function<void(engine::GameObject*)> done) {
  ResMgr::GetInstance()->LoadAsync<engine::GameObject>(
      panelName, [panelName, done = std::move(done)](engine::GameObject* made) {
        if (made == nullptr) {
          engine::Log::Error("UIManager: no panel resource \"" + panelName + "\"");
        }
        // Runs after a failed load too, with null, so the function passed in must test its
        // argument.
        done(made);
      });
}

engine::Transform* UIManager::GetLayerFather(E_UI_Layer layer) const {
  switch (layer) {
    case E_UI_Layer::Bot:
      return bot.Get();
    case E_UI_Layer::Mid:
      return mid.Get();
    case E_UI_Layer::Top:
      return top.Get();
    case E_UI_Layer::System:
      return system.Get();
    case E_UI_Layer::Null:
      return nullptr;
  }
  // Reached by values outside the enum. AttachToLayer differs here: it puts such a panel under
  // Bot.
  return nullptr;
}

// Reparents the panel under one of this manager's layers
// NOLINTNEXTLINE(readability-make-member-function-const): see above
void UIManager::AttachToLayer(engine::GameObject* panel, E_UI_Layer layer) {
  engine::Transform* father = nullptr;
  bool keep_parent = false;
  switch (layer) {
    case E_UI_Layer::Mid:
      father = mid.Get();
      break;
    case E_UI_Layer::Top:
      father = top.Get();
      break;
    case E_UI_Layer::System:
      father = system.Get();
      break;
    case E_UI_Layer::Null:
      keep_parent = true;
      break;
    default:  // Bot and any value out of range
      father = bot.Get();
      break;
  }
  engine::Transform* root = panel->transform();
  if (!keep_parent && father != nullptr) {
    root->SetParent(father, false);
  }
  // The reset applies even when the parent was kept, so a panel shown with Null also loses its own
  // position and scale.
  root->SetLocalPosition({0, 0, 0});
  root->SetLocalScale({1, 1, 1});
  if (auto* rect = dynamic_cast<engine::RectTransform*>(root)) {
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
  }
}

void UIManager::HidePanel(const std::string& panelName, float localFloat) {
  auto found = panelDic.find(panelName);
  if (found == panelDic.end()) {
    return;
  }
  if (BasePanel* panel = found->second.Get()) {
    panel->HideMe();
    engine::Destroy(panel->gameObject(), localFloat);
  }
  // Erased now, not when the delayed destruction happens: a ShowPanel during the delay must build
  // a new panel instead of reviving one that is about to vanish.
  panelDic.erase(found);
}

void UIManager::AddCustomEventListener(engine::Component* control, engine::EventTriggerType type,
                                       engine::EventTrigger::TriggerEvent::HandlerType callBack) {
  if (control == nullptr) {
    return;
  }
  auto* trigger = control->GetComponent<engine::EventTrigger>();
  // Later calls for the same control reuse this trigger, so their listeners gather on one
  // component.
  if (trigger == nullptr) {
    trigger = control->gameObject()->AddComponent<engine::EventTrigger>();
  }
  trigger->AddListener(type, std::move(callBack));
}

}  // namespace torchfall
