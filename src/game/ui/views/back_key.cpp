/*
 * Polls Escape, Return and the window focus on each update and turns them into actions on whatever
 * view is on screen. The handlers look up the battle, the scene and the views afresh at each call;
 * the component itself keeps just the last focus state. Back tries the quit question, then the
 * battle, then an open title page, and stops at the first that applies. Enter searches for the
 * topmost shown view and presses the button that view names as its primary one.
 */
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
  // A battle that has ended but is still held by the game manager counts as none, so neither the
  // back key nor a focus loss pauses it.
  return battle != nullptr && !battle->HasEnded() ? battle : nullptr;
}

// Being cached under the name is not enough: the panel must also be a T and report itself shown,
// otherwise the result is null.
template <class T>
T* ShownPanel(const char* name) {
  T* panel = UIManager::GetInstance()->GetPanel<T>(name);
  return panel != nullptr && panel->IsShown() ? panel : nullptr;
}

// Looked up by object name at each call, so no pointer to a title from an unloaded scene is ever
// kept.
StartView* TitleView() {
  engine::GameObject* object = engine::GameObject::Find("StartView");
  return object != nullptr ? object->GetComponent<StartView>() : nullptr;
}

engine::Button* ButtonAt(const BasePanel& panel, const char* path) {
  engine::Transform* child = panel.transform()->Find(path);
  return child != nullptr ? child->gameObject()->GetComponent<engine::Button>() : nullptr;
}

// The view that carries `object`, if it is shown and active.
ViewPanel* ShownView(const engine::Transform& object) {
  auto* view = object.gameObject()->GetComponent<ViewPanel>();
  return view != nullptr && view->IsShown() && object.gameObject()->activeInHierarchy() ? view : nullptr;
}

// The topmost shown view of a pop-up layer; in a layer the last child is drawn on top.
const ViewPanel* TopmostIn(E_UI_Layer layer) {
  const engine::Transform* father = UIManager::GetInstance()->GetLayerFather(layer);
  // A missing layer starts the loop at -1, so it runs zero times. Children without a shown view
  // are passed over rather than ending the search.
  for (int i = father != nullptr ? father->ChildCount() - 1 : -1; i >= 0; --i) {
    if (const ViewPanel* view = ShownView(*father->GetChild(i))) {
      return view;
    }
  }
  return nullptr;
}

// The view Enter answers to: the pop-ups above everything, then the title's open page, then
// the bottom layer, then the title itself.
const ViewPanel* TopmostView() {
  for (const E_UI_Layer layer : {E_UI_Layer::System, E_UI_Layer::Top, E_UI_Layer::Mid}) {
    if (const ViewPanel* view = TopmostIn(layer)) {
      return view;
    }
  }
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  // The title is sought only in the scene with build index 1; elsewhere it stays null and both
  // title steps below are skipped.
  StartView* title = scene != nullptr && scene->GetBuildIndex() == 1 ? TitleView() : nullptr;
  if (title != nullptr) {
    // The two pages have different classes, and a braced list needs one element type, hence the
    // casts to their common base.
    for (const BasePanel* page : {static_cast<const BasePanel*>(title->SettingPanel.Get()),
                                  static_cast<const BasePanel*>(title->TipView.Get())}) {
      if (page != nullptr) {
        if (const ViewPanel* view = ShownView(*page->transform())) {
          return view;
        }
      }
    }
  }
  if (const ViewPanel* view = TopmostIn(E_UI_Layer::Bot)) {
    return view;
  }
  return title != nullptr ? ShownView(*title->transform()) : nullptr;
}

}  // namespace

void QuitAskView::OnStart() {
  ViewPanel::OnStart();
  QuitButton = ButtonAt(*this, "确定Button");
  StayButton = ButtonAt(*this, "取消Button");
}

QuitAskView* QuitAskView::Open() {
  // A newly made view has been through OnStart when this returns, so its button references are
  // ready to be wired.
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
  // The question sits on the system layer above the other views, so it is the first thing a back
  // press closes.
  if (ShownPanel<QuitAskView>(QuitAskView::kResource) != nullptr) {
    ui->HidePanel(QuitAskView::kResource, 0.5f);
    return;
  }
  // In battle the press ends here whatever the pause view does, so the quit question is never
  // asked mid-battle.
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
    // The title switches the page's object off at start but closes the page through HideMe, so the
    // shown state and the object's own switch are tested together.
    if (title->SettingPanel && title->SettingPanel->IsShown() &&
        title->SettingPanel->gameObject()->activeSelf()) {
      // Uses the handler of the page's own close button, so the title and its buttons come back
      // too.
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

engine::Button* BackKeyViews::OnConfirm() {
  const ViewPanel* view = TopmostView();
  engine::Button* button = view != nullptr ? view->PrimaryButton() : nullptr;
  // The topmost view decides, also when its button cannot be pressed just now.
  if (button == nullptr || !button->IsInteractable()) {
    return nullptr;
  }
  button->Press();
  return button;
}

void BackKeyViews::OnFocusLost() {
  if (BattleInPlay() == nullptr) {
    return;
  }
  // Comes before the pause check, so the music fades out even when the player had already paused.
  AudioManager::HoldMusic(true);
  if (ShownPanel<PauseViewUI>(PauseViewUI::kResource) == nullptr) {
    PauseViewUI::Open();
  }
}

// No record is kept of whether the focus loss held the music, so the hold is released without
// asking, also outside a battle.
void BackKeyViews::OnFocusGained() { AudioManager::HoldMusic(false); }

// One key is answered per update: if both go down together, Escape wins and Enter is dropped.
void BackKeyViews::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    OnBack();
  } else if (engine::Input::GetKeyDown(engine::Key::Return)) {
    OnConfirm();
  }
  // Compared with the previous update, so the handlers run on a change and not for as long as a
  // state lasts. focused_ starts true, so a window that opens without focus counts as losing it on
  // the first update.
  const bool focused = engine::World::Get().Service<engine::PlatformService>().HasFocus();
  if (focused_ && !focused) {
    OnFocusLost();
  } else if (!focused_ && focused) {
    OnFocusGained();
  }
  focused_ = focused;
}

}  // namespace torchfall
