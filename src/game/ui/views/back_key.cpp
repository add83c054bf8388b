#include "game/ui/views/back_key.h"

#include "engine/assets/scene_loader.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/audio/audio_manager.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/game_mgr.h"
#include "game/ui/ui_manager.h"
#include "game/ui/views/popup_views.h"
#include "game/ui/views/start_view.h"

namespace torchfall {
namespace {

// The battle the player is in, or null (none, or it has just ended).
BattleMgr* BattleInPlay() {
  GameMgr* game = GameMgr::GetInstance();
  BattleMgr* battle = game != nullptr ? game->GetBattleMgr() : nullptr;
  return battle != nullptr && !battle->HasEnded() ? battle : nullptr;
}

template <class T>
T* ShownPanel(const char* name) {
  T* panel = UIManager::GetInstance()->GetPanel<T>(name);
  return panel != nullptr && panel->IsShown() ? panel : nullptr;
}

StartView* TitleView() {
  engine::GameObject* object = engine::GameObject::Find("StartView");
  return object != nullptr ? object->GetComponent<StartView>() : nullptr;
}

engine::Button* ButtonAt(const BasePanel& panel, const char* path) {
  engine::Transform* child = panel.transform()->Find(path);
  return child != nullptr ? child->gameObject()->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void QuitAskView::OnStart() {
  ViewPanel::OnStart();
  QuitButton = ButtonAt(*this, "确定Button");
  StayButton = ButtonAt(*this, "取消Button");
}

QuitAskView* QuitAskView::Open() {
  auto* view = UIManager::GetInstance()->ShowPanel<QuitAskView>(kResource, E_UI_Layer::System);
  if (view == nullptr) {
    return nullptr;
  }
  // Wired again at every opening, so each button keeps one listener.
  if (view->QuitButton) {
    view->QuitButton->onClick.RemoveAllListeners();
    view->QuitButton->onClick.AddListener([] {
      UIManager::GetInstance()->HidePanel(kResource, 0.5f);
      engine::Application::Quit();
    });
  }
  if (view->StayButton) {
    view->StayButton->onClick.RemoveAllListeners();
    view->StayButton->onClick.AddListener([] { UIManager::GetInstance()->HidePanel(kResource, 0.5f); });
  }
  return view;
}

void BackKeyViews::OnBack() {
  UIManager* ui = UIManager::GetInstance();
  if (ShownPanel<QuitAskView>(QuitAskView::kResource) != nullptr) {
    ui->HidePanel(QuitAskView::kResource, 0.5f);
    return;
  }
  if (BattleInPlay() != nullptr) {
    if (ShownPanel<PauseViewUI>(PauseViewUI::kResource) != nullptr) {
      ui->HidePanel(PauseViewUI::kResource, 0.5f);
    } else {
      PauseViewUI::Open();
    }
    return;
  }
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (scene == nullptr || scene->GetBuildIndex() != 1) {
    return;  // loading, or the game-over view: nothing to go back to
  }
  if (StartView* title = TitleView()) {
    if (title->SettingPanel && title->SettingPanel->IsShown() &&
        title->SettingPanel->gameObject()->activeSelf()) {
      title->OnExitSetting();
      return;
    }
    if (title->TipView && title->TipView->IsShown() && title->TipView->gameObject()->activeSelf()) {
      title->OnExitTip();
      return;
    }
  }
  QuitAskView::Open();
}

void BackKeyViews::OnFocusLost() {
  if (BattleInPlay() == nullptr) {
    return;
  }
  AudioManager::HoldMusic(true);
  if (ShownPanel<PauseViewUI>(PauseViewUI::kResource) == nullptr) {
    PauseViewUI::Open();
  }
}

void BackKeyViews::OnFocusGained() { AudioManager::HoldMusic(false); }

void BackKeyViews::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    OnBack();
  }
  const bool focused = engine::World::Get().Service<engine::PlatformService>().HasFocus();
  if (focused_ && !focused) {
    OnFocusLost();
  } else if (!focused_ && focused) {
    OnFocusGained();
  }
  focused_ = focused;
}

}  // namespace torchfall
