#pragma once
// The title: StartView with its buttons (start, settings, tips, quit), the settings panel
// SettingView (three volume sliders bound to the stored AudioSetting, the UI scale and the
// animation speed of the player settings, and the About page) and the tips page TIpsView. While the settings
// or the tips are open the title's buttons take no taps.

#include <string>

#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/selectable.h"
#include "game/tables/audio_setting.h"
#include "game/ui/views/view_panel.h"

namespace torchfall {

class TIpsView : public ViewPanel {
  ENGINE_COMPONENT(TIpsView)

 public:
  TIpsView() = default;
  // Child "BgClick": a tap anywhere on the page closes it.
  engine::Ref<engine::Button> ExitButton;

  void OnStart() override;
  [[nodiscard]] engine::Button* PrimaryButton() const override { return ExitButton.Get(); }
};

class SettingView : public ViewPanel {
  ENGINE_COMPONENT(SettingView)

 public:
  SettingView() = default;

  template <class V>
  static void VisitFields(V& v) {
    ViewPanel::VisitFields(v);
    v(engine::Field("AllVolumeSlider", &SettingView::AllVolumeSlider));
    v(engine::Field("BGVolumeSlider", &SettingView::BGVolumeSlider));
    v(engine::Field("EffectVolumeSlider", &SettingView::EffectVolumeSlider));
    v(engine::Field("AllVolumeText", &SettingView::AllVolumeText));
    v(engine::Field("BGVolumeText", &SettingView::BGVolumeText));
    v(engine::Field("EffectVolumeText", &SettingView::EffectVolumeText));
  }

  // Child "BgClick": a tap beside the sliders closes the panel.
  engine::Ref<engine::Button> BGExitButton;
  engine::Ref<engine::Slider> AllVolumeSlider;
  engine::Ref<engine::Slider> BGVolumeSlider;
  engine::Ref<engine::Slider> EffectVolumeSlider;
  engine::Ref<engine::RichTextLabel> AllVolumeText;
  engine::Ref<engine::RichTextLabel> BGVolumeText;
  engine::Ref<engine::RichTextLabel> EffectVolumeText;
  AudioSetting AudioSettingData;

  // Children "Panel/UiScaleButton" and "Panel/AnimationSpeedButton" (each tap moves to the
  // next choice, stored at once), "Panel/AboutButton" and the page it opens, "AboutPanel"
  // (a tap anywhere closes it); their labels are the buttons' "Label" children.
  engine::Ref<engine::RichTextLabel> UiScaleText;
  engine::Ref<engine::RichTextLabel> AnimationSpeedText;
  engine::Ref<engine::RichTextLabel> AboutText;
  engine::Ref<engine::GameObject> AboutPanel;

  // Reads the stored volumes and shows them; every later slider movement stores them at once.
  void OnStart() override;
  void HideMe() override;
  // Enter closes the About page when it is open, else the settings.
  [[nodiscard]] engine::Button* PrimaryButton() const override;
  // The About page's lines: the version and the folders the game reads and writes.
  static std::string AboutLines();

 protected:
  void OnClick(const std::string& btnName) override;

 private:
  void ShowPlayerSettings() const;
  using VolumeField = float AudioSetting::*;
  void BindSlider(engine::Slider* slider, engine::RichTextLabel* text, VolumeField field);
  void OnVolumeChanged(engine::RichTextLabel* text, VolumeField field, float value);
  // What is sounding now takes the stored volumes.
  static void RefreshPlayingVolumes();
  bool listening_ = false;
};

// "开始新的一局？" before a new run takes the place of a saved one: "确定Button" discards the saved
// run and starts, "取消Button" stays on the title.
class NewRunAskView : public ViewPanel {
  ENGINE_COMPONENT(NewRunAskView)

 public:
  NewRunAskView() = default;
  static constexpr const char* kResource = "UI/Views/NewRunAskView";

  engine::Ref<engine::Button> StartButton;
  engine::Ref<engine::Button> StayButton;

  void OnStart() override;
};

class StartView : public ViewPanel {
  ENGINE_COMPONENT(StartView)

 public:
  StartView() = default;
  // The battle scene's build index.
  static constexpr int kBattleScene = 2;
  // The resource the title scene shows on the bottom layer, also the panel's name.
  static constexpr const char* kResource = "UI/Views/StartView";

  template <class V>
  static void VisitFields(V& v) {
    ViewPanel::VisitFields(v);
    v(engine::Field("TipButton", &StartView::TipButton));
    v(engine::Field("TipView", &StartView::TipView));
    v(engine::Field("SettingPanel", &StartView::SettingPanel));
  }

  // Children "Buttons/开始游戏", "Buttons/设置", "Buttons/退出游戏".
  engine::Ref<engine::Button> StartButton;
  // Child "Buttons/继续", shown while a saved run waits; child "Notice", the line that says why
  // a saved run could not be read.
  engine::Ref<engine::Button> ContinueButton;
  engine::Ref<engine::RichTextLabel> NoticeText;
  engine::Ref<engine::Button> SettingButton;
  engine::Ref<engine::Button> QuitButton;
  // Assigned in the resource; a title without them has no such button wired.
  engine::Ref<engine::Button> TipButton;
  engine::Ref<TIpsView> TipView;
  engine::Ref<SettingView> SettingPanel;

  // Runs once, whether the UI manager or the view's own first activation gets there first.
  void OnStart() override;
  void ShowMe() override;
  void HideMe() override;
  // Enter starts the game.
  [[nodiscard]] engine::Button* PrimaryButton() const override { return StartButton.Get(); }

  // Asks first when a saved run would be discarded.
  void OnStartGame();
  // Resumes the saved run; back on the title with the notice when it cannot be read.
  void OnContinue();
  void OnSetting();
  void OnTip();
  void OnExitTip();
  void OnExitSetting();
  void OnQuitGame();

 protected:
  void Start() override { OnStart(); }

 private:
  void SetButtonsInteractable(bool interactable) const;
  // Reads the saved run (a broken one is kept aside and the notice says so), shows the
  // continue button while one can be resumed, and shows the notice.
  void RefreshSavedRun();
  void StartNewRun();
  bool started_ = false;
  std::string shown_notice_;
};

}  // namespace torchfall
