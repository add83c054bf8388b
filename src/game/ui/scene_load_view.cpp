#include "game/ui/scene_load_view.h"

#include <fmt/format.h>

#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_manager.h"

namespace torchfall {

void SceneLoadView::OnCreate() {
  BasePanel::OnCreate();
  BgImage = GetControl<engine::UiImage>("LoadImageBg");
  ImageVolume = GetControl<engine::UiImage>("LoadImage");
  LoadText = GetControl<engine::RichTextLabel>("LoadStr");
}

// NOLINTNEXTLINE(readability-make-member-function-const): resizes and relabels the panel's own controls
void SceneLoadView::SliderRefresh(float Percentage, const std::optional<std::string>& AddStr) {
  if (BgImage && ImageVolume) {
    auto* background = dynamic_cast<engine::RectTransform*>(BgImage->transform());
    auto* fill = dynamic_cast<engine::RectTransform*>(ImageVolume->transform());
    if (background != nullptr && fill != nullptr) {
      // Percentage is a fraction, not a number out of 100: at 0.25 a background 400 wide gives a
      // fill 100 wide, at the background's full height.
      const engine::RectF full = background->GetRect();
      fill->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, full.w * Percentage);
      fill->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, full.h);
    }
  }
  // A fraction of 0.256 with AddStr "Map " reads "Map 25.60%". The label is written even when the
  // bar's images are missing.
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

// The panel covers the whole screen; from the moment it starts to hide it must let taps through
// to the board, not only once it is destroyed seconds later.
void BlockTaps(const engine::Ref<engine::CanvasGroup>& group, bool block) {
  if (group) {
    group->blocksRaycasts = block;
  }
}

// The bar and its figure go the moment the panel starts to hide: only the plain veil fades over
// the new scene, so its first frames show no ghost of "100.00%" over the board.
void ShowReadout(const engine::Ref<SceneLoadView>& view, bool shown) {
  if (view && view->BgImage) {
    view->BgImage->gameObject()->SetActive(shown);
  }
  if (view && view->LoadText) {
    view->LoadText->gameObject()->SetActive(shown);
  }
}

}  // namespace

void SceneLoadView::OnShowTweenAct() {
  const engine::Ref<SceneLoadView> self(this);
  TweenShowAct->InsertCallback(0, [self] { ShowReadout(self, true); });
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    const engine::Ref<engine::CanvasGroup> held(group);
    TweenShowAct->InsertCallback(0, [held] { BlockTaps(held, true); });
    TweenShowAct->Append(Fade(group, 0, 1, 0.2f));
  }
  BasePanel::OnShowTweenAct();
}

void SceneLoadView::OnHideTweenAct() {
  const engine::Ref<SceneLoadView> self(this);
  TweenHideAct->InsertCallback(0, [self] { ShowReadout(self, false); });
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    const engine::Ref<engine::CanvasGroup> held(group);
    TweenHideAct->InsertCallback(0, [held] { BlockTaps(held, false); });
    TweenHideAct->Append(Fade(group, 1, 0, 0.4f));
  }
  BasePanel::OnHideTweenAct();
}

namespace {

constexpr const char* kPanelName = "SceneLoadView";

class SceneLoadPanelScreen final : public SceneLoadScreen {
 public:
  void Show() override {
    if (auto* view = UIManager::GetInstance()->ShowPanel<SceneLoadView>(kPanelName, E_UI_Layer::Top)) {
      view->ShowMe();
    }
  }
  void Refresh(float progress) override {
    if (auto* view = UIManager::GetInstance()->GetPanel<SceneLoadView>(kPanelName)) {
      view->SliderRefresh(progress);
    }
  }
  // HidePanel forgets the name at once, so a Refresh during the fade finds no panel and the bar
  // keeps its last state.
  void Hide(float delay) override { UIManager::GetInstance()->HidePanel(kPanelName, delay); }
};

}  // namespace

std::shared_ptr<SceneLoadScreen> MakeSceneLoadPanelScreen() {
  return std::make_shared<SceneLoadPanelScreen>();
}

}  // namespace torchfall
