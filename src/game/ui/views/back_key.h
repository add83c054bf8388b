#pragma once
// The back key (Escape on a desktop) and the window's focus, answered by the views: in battle
// the back key opens the pause view (and closes it again); on the title it closes an open
// settings or tips page, else asks before quitting. Enter presses the topmost view's primary
// button. A window that loses its focus mid-battle pauses the battle and fades its music out
// until the focus is back. Carried by the boot scene's kept object, so it lives for the whole run.

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/selectable.h"
#include "game/ui/views/view_panel.h"

namespace torchfall {

// "退出游戏？" with "确定Button" (quit) and "取消Button" (stay).
class QuitAskView : public ViewPanel {
  ENGINE_COMPONENT(QuitAskView)

 public:
  QuitAskView() = default;
  static constexpr const char* kResource = "UI/Views/QuitAskView";

  engine::Ref<engine::Button> QuitButton;
  engine::Ref<engine::Button> StayButton;

  void OnStart() override;
  // Enter answers the question: quit.
  [[nodiscard]] engine::Button* PrimaryButton() const override { return QuitButton.Get(); }
  // Shows the question on the system layer; the view, or null.
  static QuitAskView* Open();
};

class BackKeyViews : public engine::Component {
  ENGINE_COMPONENT(BackKeyViews)

 public:
  BackKeyViews() = default;

  // What one press of the back key does now (also what the runner's `back` does).
  static void OnBack();
  // What one press of Enter does now: presses the primary button of the topmost view shown
  // (the pop-up layers from the top down, then the title's open page, then the title). The
  // button pressed, or null when none takes it.
  static engine::Button* OnConfirm();
  // The window lost its focus: a battle in play pauses, and its music fades out.
  static void OnFocusLost();
  // The focus is back: the music fades in again (the battle stays paused until the player says).
  static void OnFocusGained();

 protected:
  void Update() override;

 private:
  bool focused_ = true;
};

}  // namespace torchfall
