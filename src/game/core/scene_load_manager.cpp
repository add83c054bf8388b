#include "game/core/scene_load_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/scene_loader.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "game/core/mono_mgr.h"
#include "game/ui/ui_manager.h"

void SceneLoadManager::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  SingletonMono<SceneLoadManager>::Awake();
}

void SceneLoadManager::LoadScene(int SceneID) { engine::SceneManager::LoadScene(SceneID); }

void SceneLoadManager::LoadScene(const std::string& SceneName) { engine::SceneManager::LoadScene(SceneName); }

engine::Routine SceneLoadManager::LoadAsyncScene(int SceneID, std::function<void()> CallBack) {
  engine::Ref<SceneLoadView> view =
      UIManager::GetInstance()->ShowPanel<SceneLoadView>("SceneLoadView", E_UI_Layer::Top);
  if (view) {
    view->ShowMe();
  }
  co_await engine::WaitForSeconds{0.5f};

  const std::shared_ptr<engine::SceneLoadOperation> operation = engine::SceneManager::LoadSceneAsync(SceneID);
  operation->allowSceneActivation = false;
  MainStartVolume = 0;
  while (operation->progress < 0.9f && !operation->isDone) {
    if (view) {
      view->SliderRefresh(operation->progress);
    }
    co_await engine::NextFrame{};
  }

  MainStartVolume = 0.9f;
  const double noted = engine::Time::time();
  operation->allowSceneActivation = true;
  while (engine::Time::time() - noted < 1.5) {
    MainStartVolume = std::min(1.0f, MainStartVolume + engine::Time::fixedDeltaTime() * 0.05f);
    if (view) {
      view->SliderRefresh(MainStartVolume);
    }
    co_await engine::NextFrame{};
  }

  if (view) {
    view->SliderRefresh(1);
  }
  if (CallBack) {
    CallBack();
  }
  if (!CallBackAction.Empty()) {
    CallBackAction.Invoke();
  }
  co_await engine::WaitForSeconds{0.5f};
  UIManager::GetInstance()->HidePanel("SceneLoadView", 5);
}

void SceneLoadView::OnCreate() {
  BasePanel::OnCreate();
  BgImage = GetControl<engine::UiImage>("LoadImageBg");
  ImageVolume = GetControl<engine::UiImage>("LoadImage");
  LoadText = GetControl<engine::RichTextLabel>("LoadStr");
}

void SceneLoadView::SliderRefresh(float Percentage, const std::optional<std::string>& AddStr) {
  if (BgImage && ImageVolume) {
    auto* background = dynamic_cast<engine::RectTransform*>(BgImage->transform());
    auto* fill = dynamic_cast<engine::RectTransform*>(ImageVolume->transform());
    if (background != nullptr && fill != nullptr) {
      const engine::RectF full = background->GetRect();
      fill->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, full.w * Percentage);
      fill->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, full.h);
    }
  }
  const std::string text = AddStr.value_or("") + fmt::format("{:.2f}%", Percentage * 100.0f);
  if (LoadText) {
    LoadText->SetText(text);
  }
}

std::string SceneLoadView::GetLoadText() const { return LoadText ? LoadText->GetText() : std::string(); }

namespace {

engine::TweenPtr Fade(engine::CanvasGroup* group, float from, float to, float seconds) {
  auto fade = engine::tween::FromTo([group] { return group->alpha; },
                                    [group](float value) { group->alpha = value; }, from, to, seconds);
  fade->SetLink(group);
  return fade;
}

}  // namespace

void SceneLoadView::OnShowTweenAct() {
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    TweenShowAct->Append(Fade(group, 0, 1, 0.2f));
  }
  BasePanel::OnShowTweenAct();
}

void SceneLoadView::OnHideTweenAct() {
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    TweenHideAct->Append(Fade(group, 1, 0, 0.4f));
  }
  BasePanel::OnHideTweenAct();
}

void SceneloadStartLoad::Start() {
  // The routine must outlive this scene, so it runs on the update hub's kept object.
  MonoMgr::GetInstance()->StartCoroutine(SceneLoadManager::LoadAsyncScene(LoadID));
}
