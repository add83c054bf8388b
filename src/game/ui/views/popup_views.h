#pragma once
// The pop-ups other parts of the game show through UIManager and wire themselves: the pause
// view ("PauseView"), the game-over view ("GameOverView") and the weapon comparison
// (WeaponChangeUI).
//
// The pause view's seed line reads "本局种子 N": `torchfall --seed N` plays the same board again. Each finds
// its parts by child name in OnStart, after the base start.

#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/selectable.h"
#include "game/ui/views/view_panel.h"

namespace torchfall {

class PauseViewUI : public ViewPanel {
  ENGINE_COMPONENT(PauseViewUI)

 public:
  PauseViewUI() = default;
  static constexpr const char* kResource = "UI/Views/PauseView";
  // Child "取消Button": back to the battle.
  engine::Ref<engine::Button> ExitButton;
  // Child "返回Button": give the battle up (game over).
  engine::Ref<engine::Button> UseButton;
  // Child "Panel/Seed": the run's seed, for the player to note and replay with --seed.
  engine::Ref<engine::RichTextLabel> SeedText;

  void OnStart() override;
  // Enter goes back to the battle.
  [[nodiscard]] engine::Button* PrimaryButton() const override { return ExitButton.Get(); }
  // Shows the view on the top layer, each button with exactly one listener however often it
  // opens: back to the battle, or hide and end the battle (game over); the seed line shows
  // the run's seed. The view, or null.
  static PauseViewUI* Open();
  // "本局种子 N" for the run's seed N.
  static std::string SeedLine();
};

class GameOverUI : public ViewPanel {
  ENGINE_COMPONENT(GameOverUI)

 public:
  GameOverUI() = default;
  static constexpr const char* kResource = "UI/Views/GameOverView";
  // Child "MidParent": where the statistics panel goes.
  engine::Ref<engine::Transform> l_MidParent;
  // Child "GameOverButton": back to the title.
  engine::Ref<engine::Button> GameOverButton;

  void OnStart() override;
  [[nodiscard]] engine::Button* PrimaryButton() const override { return GameOverButton.Get(); }
};

class WeaponChangeUI : public ViewPanel {
  ENGINE_COMPONENT(WeaponChangeUI)

 public:
  WeaponChangeUI() = default;
  // The resource, which is also the panel's name for ShowPanel and HidePanel.
  static constexpr const char* kResource = "UI/Views/WeaponChangeUI";
  // Child "WeaponChangeUIBG": a tap on the background closes the view.
  engine::Ref<engine::EventTrigger> WeaponChangeUIBg;
  // Children "SelfWeapon", "MidWeapon", "NewWeapon": hosts of the weapons' info panels (the
  // worn one; the tapped one alone, or beside the worn one).
  engine::Ref<engine::Transform> selfWeaponTran;
  engine::Ref<engine::Transform> MidWeaponTran;
  engine::Ref<engine::Transform> NewWeaponTran;
  // Children "EquipButton" and "UseButton" (smelt), and the smelt's effect text
  // "UseButton/AttributChangeText".
  engine::Ref<engine::Button> EquipButton;
  engine::Ref<engine::Button> UseButton;
  engine::Ref<engine::RichTextLabel> AttributeChangeText;
  // Children "SelfWeaponTag" and "NewWeaponTag": under the two panels of a comparison, "当前"
  // and "新", so the player can tell the worn weapon from the new one; empty for a lone panel.
  engine::Ref<engine::RichTextLabel> SelfWeaponTag;
  engine::Ref<engine::RichTextLabel> NewWeaponTag;

  void OnStart() override;
  // Enter equips the weapon shown (the comparison's first choice).
  [[nodiscard]] engine::Button* PrimaryButton() const override { return EquipButton.Get(); }

 protected:
  // The panels are put under their hosts by whoever opened the view, after it started.
  void LateUpdate() override;

 private:
  // The comparison's parts (the two hosts and their tags) and where they were authored, for
  // the 1080-wide reference canvas.
  struct ComparedPart {
    engine::RectTransform* rect = nullptr;
    engine::Vector2 authored;
    bool host = false;
  };
  std::vector<ComparedPart> compared_;
};

}  // namespace torchfall
