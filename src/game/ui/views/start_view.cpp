/*
 * Runs the title screen with its settings and tips pages, and the question asked before a saved
 * run is given up. The title's OnStart finds the buttons, starts the pages and wires the listeners
 * once; after that, showing and hiding swap the title with a page or the question, and the saved
 * run is read again each time the title returns. Starting or continuing hides the title and loads
 * the battle scene in a coroutine whose callback starts the game. Changes on the settings page are
 * stored and applied as they are made, with no confirming step.
 */
#include "game/ui/views/start_view.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/paths.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/audio/audio_manager.h"
#include "game/battle/game_mgr.h"
#include "game/core/mono_mgr.h"
#include "game/core/scene_load_manager.h"
#include "game/save/run_store.h"
#include "game/settings/about_info.h"
#include "game/settings/player_settings.h"
#include "game/tables/binary_data_mgr.h"
#include "game/ui/ui_manager.h"

namespace torchfall {
namespace {

// A missing child or button is logged with the view's type and the path, and null is returned, so
// the start goes on and the callers leave that one control unwired.
engine::Button* ButtonAt(const BasePanel& panel, std::string_view path) {
  engine::Transform* child = panel.transform()->Find(path);
  engine::Button* button = child != nullptr ? child->gameObject()->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr) {
    engine::Log::Error(fmt::format("{}: no button on the child \"{}\"", panel.TypeName(), path));
  }
  return button;
}

engine::RichTextLabel* LabelAt(const BasePanel& panel, std::string_view path) {
  engine::Transform* child = panel.transform()->Find(path);
  engine::RichTextLabel* label =
      child != nullptr ? child->gameObject()->GetComponent<engine::RichTextLabel>() : nullptr;
  if (label == nullptr) {
    engine::Log::Error(fmt::format("{}: no text on the child \"{}\"", panel.TypeName(), path));
  }
  return label;
}

void ActivateIfInactive(const BasePanel* panel) {
  if (panel != nullptr && !panel->gameObject()->activeSelf()) {
    panel->gameObject()->SetActive(true);
  }
}

}  // namespace

// Only finds the button. The title adds its listener, because closing the page must also bring the
// title back.
void TIpsView::OnStart() {
  ViewPanel::OnStart();
  ExitButton = ButtonAt(*this, "BgClick");
}

void SettingView::OnStart() {
  // Has to come before BindSlider, which copies these volumes to the sliders. With nothing stored,
  // AudioSettingData keeps the values it already had.
  if (std::optional<AudioSetting> stored = BinaryDataMgr::GetInstance()->BinLoadTable<AudioSetting>()) {
    AudioSettingData = *stored;
  }
  ViewPanel::OnStart();
  BGExitButton = ButtonAt(*this, "BgClick");
  UiScaleText = LabelAt(*this, "Panel/UiScaleButton/Label");
  AnimationSpeedText = LabelAt(*this, "Panel/AnimationSpeedButton/Label");
  AboutText = LabelAt(*this, "AboutPanel/Box/Text");
  if (engine::Transform* about = transform()->Find("AboutPanel")) {
    AboutPanel = about->gameObject();
    AboutPanel->SetActive(false);
  }
  ShowPlayerSettings();
  if (listening_) {
    return;  // a second start would store every movement twice
  }
  listening_ = true;
  BindSlider(AllVolumeSlider.Get(), AllVolumeText.Get(), &AudioSetting::GloBalAudio);
  BindSlider(BGVolumeSlider.Get(), BGVolumeText.Get(), &AudioSetting::BGMAudio);
  BindSlider(EffectVolumeSlider.Get(), EffectVolumeText.Get(), &AudioSetting::EffectAudio);
}

void SettingView::ShowPlayerSettings() const {
  const PlayerSettings& settings = CurrentPlayerSettings();
  if (UiScaleText) {
    UiScaleText->SetText(std::string(UiScaleLabel(settings.uiScale)));
  }
  if (AnimationSpeedText) {
    AnimationSpeedText->SetText(std::string(AnimationSpeedLabel(settings.animationSpeed)));
  }
}

// The two setting buttons step to the next value and go on to the save, apply and redraw at the
// end. The about page's open and close change no setting, so they return early, as does a name not
// listed here.
void SettingView::OnClick(const std::string& btnName) {
  // A reference, so the steps below change the current settings in place and the save that follows
  // takes no argument.
  PlayerSettings& settings = CurrentPlayerSettings();
  if (btnName == "UiScaleButton") {
    settings.uiScale = NextUiScale(settings.uiScale);
  } else if (btnName == "AnimationSpeedButton") {
    settings.animationSpeed = NextAnimationSpeed(settings.animationSpeed);
  } else if (btnName == "AboutButton") {
    if (AboutText) {
      // The text is built at each opening, so it names the folders in use at that moment.
      AboutText->SetText(AboutLines());
    }
    if (AboutPanel) {
      AboutPanel->SetActive(true);
    }
    return;
  } else if (btnName == "AboutPanel") {
    if (AboutPanel) {
      AboutPanel->SetActive(false);
    }
    return;
  } else {
    return;
  }
  SaveCurrentPlayerSettings();
  ApplyCurrentPlayerSettings();
  ShowPlayerSettings();
}

// While the about page is open it lies over the settings, so Enter goes to its own button and not
// to the one that closes the settings. If the about page carries no button the answer is null.
engine::Button* SettingView::PrimaryButton() const {
  if (AboutPanel && AboutPanel->activeInHierarchy()) {
    return AboutPanel->GetComponent<engine::Button>();
  }
  return BGExitButton.Get();
}

void SettingView::HideMe() {
  ViewPanel::HideMe();
  if (AboutPanel) {
    AboutPanel->SetActive(false);  // the settings open again on their own page
  }
}

std::string SettingView::AboutLines() {
  const std::filesystem::path data = engine::Paths::PersistentDataPath();
  const std::optional<std::filesystem::path> log = engine::Log::FilePath();
  // Without a log file, the data folder is given as the log folder, so the last entry is not left
  // blank.
  return fmt::format(
      "<color=#ffb347>版本</color>  {}\n\n<color=#ffb347>数据文件夹</color>\n{}\n\n"
      "<color=#ffb347>设置文件夹</color>\n{}\n\n<color=#ffb347>日志文件夹</color>\n{}",
      GameVersion(), data.string(), PlayerSettingsPath().parent_path().string(),
      (log ? log->parent_path() : data).string());
}

// The member pointer says which volume the slider moves, so the three sliders share this code.
void SettingView::BindSlider(engine::Slider* slider, engine::RichTextLabel* text, VolumeField field) {
  if (slider == nullptr) {
    engine::Log::Error("SettingView: a volume slider is not assigned in the resource");
    return;
  }
  // The listener holds references instead of raw pointers, so it can tell when the view, label or
  // slider has been destroyed.
  const engine::Ref<SettingView> self(this);
  const engine::Ref<engine::RichTextLabel> label(text);
  const engine::Ref<engine::Slider> moved(slider);
  slider->onValueChanged.AddListener([self, label, moved, field](float value) {
    if (!self) {
      return;
    }
    // A volume moves in hundredths, so what is stored is what the text shows.
    const float shown = std::round(value * 100.0f) / 100.0f;
    // For example 0.337 gives 33.7, rounds to 34 and becomes 0.34. The slider is set to that
    // without notifying, since a normal set would call this listener again from inside itself.
    if (moved && shown != value) {
      moved->SetValueWithoutNotify(shown);
    }
    self->OnVolumeChanged(label.Get(), field, shown);
  });
  const float stored = AudioSettingData.*field;
  // The listener is already attached, so a stored value that differs from the slider's goes
  // through the same rounding, label and save as a movement by hand.
  if (slider->GetValue() != stored) {
    slider->SetValue(stored);  // the listener shows it (and stores what it already holds)
  }
  // When the slider already held the stored value no change was made and no listener ran, so the
  // label gets its text here.
  if (text != nullptr) {
    text->SetText(fmt::format("{:.2f}", slider->GetValue()));
  }
}

void SettingView::OnVolumeChanged(engine::RichTextLabel* text, VolumeField field, float value) {
  if (text != nullptr) {
    text->SetText(fmt::format("{:.2f}", value));
  }
  AudioSettingData.*field = value;
  // Each movement saves the whole table, and does so before the refresh, which is handed no value
  // of its own.
  BinaryDataMgr::GetInstance()->BinSaveTable<AudioSetting>(AudioSettingData);
  RefreshPlayingVolumes();
}

void SettingView::RefreshPlayingVolumes() {
  // A title started without the boot scene has no manager, and nothing is sounding.
  if (AudioManager* audio = AudioManager::GetInstance()) {
    audio->AudioVolumeRefresh();
  }
}

void StartView::OnStart() {
  // A second start would add a second listener to each button, and one tap would then run its
  // handler twice.
  if (started_) {
    return;
  }
  started_ = true;
  // The UI manager brings the event system that delivers taps to the title, also when the
  // title is the first scene of a run and no loading panel has made the manager yet.
  UIManager::GetInstance();
  ViewPanel::OnStart();
  StartButton = ButtonAt(*this, "Buttons/开始游戏");
  ContinueButton = ButtonAt(*this, "Buttons/继续");
  // The notice is optional: unlike a missing button, a missing child here is not logged, and
  // NoticeText stays null.
  if (engine::Transform* notice = transform()->Find("Notice")) {
    NoticeText = notice->gameObject()->GetComponent<engine::RichTextLabel>();
  }
  SettingButton = ButtonAt(*this, "Buttons/设置");
  QuitButton = ButtonAt(*this, "Buttons/退出游戏");
  const engine::Ref<StartView> self(this);
  // Makes a click listener from a member function. It holds a reference to the title and does
  // nothing once the title is destroyed.
  const auto call = [self](void (StartView::*handler)()) {
    return [self, handler] {
      if (self) {
        (self.Get()->*handler)();
      }
    };
  };
  if (SettingPanel) {
    // The page finds its BGExitButton in its own OnStart, so this has to run before that button is
    // wired below.
    SettingPanel->OnStart();
    SettingPanel->gameObject()->SetActive(false);
    if (SettingButton) {
      SettingButton->onClick.AddListener(call(&StartView::OnSetting));
    }
    if (SettingPanel->BGExitButton) {
      SettingPanel->BGExitButton->onClick.AddListener(call(&StartView::OnExitSetting));
    }
  }
  if (StartButton) {
    StartButton->onClick.AddListener(call(&StartView::OnStartGame));
  }
  if (ContinueButton) {
    ContinueButton->onClick.AddListener(call(&StartView::OnContinue));
  }
  if (QuitButton) {
    QuitButton->onClick.AddListener(call(&StartView::OnQuitGame));
  }
  // Tips need both the button and the page; with either missing, nothing is wired. The page's
  // OnStart is called directly, so it runs although the object has just been switched off, and it
  // finds the ExitButton used below.
  if (TipButton && TipView) {
    TipView->gameObject()->SetActive(false);
    TipView->OnStart();
    TipButton->onClick.AddListener(call(&StartView::OnTip));
    if (TipView->ExitButton) {
      TipView->ExitButton->onClick.AddListener(call(&StartView::OnExitTip));
    }
  }
  // Comes last, because showing the title switches the continue button, the notice and the other
  // buttons found above.
  ShowMe();
}

void StartView::ShowMe() {
  ViewPanel::ShowMe();
  RefreshSavedRun();
  SetButtonsInteractable(true);
}

void StartView::RefreshSavedRun() {
  // Read now, not at the tap: a run that cannot be resumed is told at once, and the button goes.
  const bool resumable = LoadSavedRun().has_value();
  if (ContinueButton) {
    ContinueButton->gameObject()->SetActive(resumable);
  }
  // Only a new, non-empty notice replaces the kept one, so the message is still there after a
  // visit to the settings.
  if (const std::string notice = TakeRunNotice(); !notice.empty()) {
    shown_notice_ = notice;
  }
  if (NoticeText) {
    NoticeText->SetText(shown_notice_);
    NoticeText->gameObject()->SetActive(!shown_notice_.empty());
  }
}

void StartView::HideMe() {
  ViewPanel::HideMe();
  // The buttons go dead as soon as hiding begins, so a second tap while the title leaves cannot
  // start another load.
  SetButtonsInteractable(false);
}

void StartView::SetButtonsInteractable(bool interactable) const {
  for (const engine::Ref<engine::Button>& button : {StartButton, ContinueButton, SettingButton, QuitButton}) {
    if (button) {
      button->SetInteractable(interactable);
    }
  }
}

void NewRunAskView::OnStart() {
  ViewPanel::OnStart();
  StartButton = ButtonAt(*this, "确定Button");
  StayButton = ButtonAt(*this, "取消Button");
}

void StartView::OnStartGame() {
  // With no saved run there is nothing to lose, so the battle starts without a question.
  if (!HasSavedRun()) {
    StartNewRun();
    return;
  }
  auto* ask =
      UIManager::GetInstance()->ShowPanel<NewRunAskView>(NewRunAskView::kResource, E_UI_Layer::System);
  if (ask == nullptr) {
    return;  // without the question the saved run is not put at risk
  }
  // Hidden only once the question is up; done earlier, a question that failed to open would leave
  // the player with a title whose buttons are dead.
  HideMe();
  const engine::Ref<StartView> self(this);
  // Wired again at every opening, so each button keeps one listener.
  if (ask->StartButton) {
    ask->StartButton->onClick.RemoveAllListeners();
    ask->StartButton->onClick.AddListener([self] {
      UIManager::GetInstance()->HidePanel(NewRunAskView::kResource, 0.5f);
      // The saved run is given up only here, after the player has confirmed, and before the new
      // battle begins to load.
      DeleteSavedRun();
      if (self) {
        self->StartNewRun();
      }
    });
  }
  if (ask->StayButton) {
    ask->StayButton->onClick.RemoveAllListeners();
    ask->StayButton->onClick.AddListener([self] {
      UIManager::GetInstance()->HidePanel(NewRunAskView::kResource, 0.5f);
      if (self) {
        // Gives the title its buttons back and reads the saved run again, which this answer has
        // left in place.
        self->ShowMe();
      }
    });
  }
}

void StartView::OnContinue() {
  // Asked before hiding: on failure the title is still up, and the refresh updates the continue
  // button and the notice on it.
  if (!PrepareResume()) {
    RefreshSavedRun();
    return;
  }
  HideMe();
  // The callback captures nothing from the title, since it runs after the battle scene has loaded
  // and the title may be gone by then.
  MonoMgr::GetInstance()->StartCoroutine(SceneLoadManager::LoadAsyncScene(kBattleScene, [] {
    GameMgr* game = GameMgr::GetInstance();
    // No manager and a start that returns null are handled alike: both are logged and load scene
    // 1, the title, again.
    if (game == nullptr || game->GameStart() == nullptr) {
      // The saved run is kept aside and the title says why; the game goes on from there.
      engine::Log::Error("StartView: the saved run could not be resumed");
      MonoMgr::GetInstance()->StartCoroutine(SceneLoadManager::LoadAsyncScene(1));
    }
  }));
}

// Called straight from the start button, or from the question's confirm button when the title is
// already hidden.
void StartView::StartNewRun() {
  HideMe();
  // The routine outlives the title, so it runs on the update hub's kept object.
  MonoMgr::GetInstance()->StartCoroutine(SceneLoadManager::LoadAsyncScene(kBattleScene, [] {
    if (GameMgr* game = GameMgr::GetInstance()) {
      game->GameStart();
    } else {
      engine::Log::Error("StartView: no GameMgr in the run; the battle cannot start");
    }
  }));
}

void StartView::OnSetting() {
  // Hiding first switches the title's buttons off, so they take no taps while the page is open.
  HideMe();
  if (SettingPanel) {
    SettingPanel->ShowMe();
    // OnStart switched the page's object off, so this makes sure it is on, whatever ShowMe has
    // done about it.
    ActivateIfInactive(SettingPanel.Get());
  }
}

void StartView::OnTip() {
  HideMe();
  if (TipView) {
    TipView->ShowMe();
    ActivateIfInactive(TipView.Get());
  }
}

// Reached from the page's background button and from the back key. ShowMe turns the title's
// buttons on again and refreshes the saved run.
void StartView::OnExitSetting() {
  ShowMe();
  if (SettingPanel) {
    SettingPanel->HideMe();
  }
}

void StartView::OnExitTip() {
  ShowMe();
  if (TipView) {
    TipView->HideMe();
  }
}

void StartView::OnQuitGame() {
  // Turns the buttons off, so no other choice can be tapped while the game is closing.
  HideMe();
  engine::Application::Quit();
}

}  // namespace torchfall
